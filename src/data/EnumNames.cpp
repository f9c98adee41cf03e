/*
 * Supplies the type names and value names that the scene file uses for the data layer's
 * enumerations. One macro writes two EnumInfo specialisations per enumeration, and EnumName reads
 * the lists through Names(). The specialisations are declared in the header, so that code
 * including it links to these definitions instead of instantiating the general template.
 */
#include "data/EnumNames.h"

namespace engine {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference; its string_views point at literals, which last as long.
#define MAGBEADS_DEFINE_ENUM_NAMES(E, NAME, ...)                       \
    template <>                                                        \
    const std::vector<std::string_view>& EnumInfo<E>::Names() {        \
        static const std::vector<std::string_view> names{__VA_ARGS__}; \
        return names;                                                  \
    }                                                                  \
    template <>                                                        \
    std::string_view EnumInfo<E>::TypeName() {                         \
        return NAME;                                                   \
    }

// Position is the value: EnumName indexes the list directly, so BallColor::Red, value 5, gives the
// sixth entry, "Red". A name left out or swapped puts wrong names on values without a compile
// error, and a value past the end reads as "?". The same holds for the lists below. Spellings are
// what the scene file contains, so they change together with it.
MAGBEADS_DEFINE_ENUM_NAMES(magbeads::BallColor, "BallColor", "Blue", "Green", "Orange", "Pink",
                           "Purple", "Red", "Teal", "Yellow", "White", "Black", "Gray", "Tan",
                           "Brown", "LightBlue", "LightBrown", "LightGray", "LightGreen",
                           "LightOrange", "LightPink", "LightPurple", "LightRed", "LightTan",
                           "LightTeal", "LightYellow", "MetallicBlack", "MetallicBlue",
                           "MetallicBrown", "MetallicGray", "MetallicGreen", "MetallicOrange",
                           "MetallicPink", "MetallicPurple", "MetallicRed", "MetallicTan",
                           "MetallicTeal", "MetallicWhite", "MetallicYellow")

MAGBEADS_DEFINE_ENUM_NAMES(
    magbeads::SkinObject, "SkinObject", "NonSkinObject", "Apple", "Banana", "Coconut", "Orange",
    "Lemon", "Lime", "Peach", "Pear", "Pineapple", "Strawberry", "Pumpkin", "Watermelon", "Gem1",
    "Gem2", "Gem3", "Gem4", "Gem5", "Gem6", "Gem7", "Gem8", "Potato", "Carrot", "Corn", "Cucumber",
    "Basketball", "Soccerball", "Volleyball", "Football", "Beachball", "Baseball", "Tennisball",
    "Golfball", "Candy1", "Candy2", "Candy3", "Candy4", "Candy5", "Candy6", "Candy7", "Candy8",
    "EmojiLaugh", "EmojiAngry", "EmojiLove", "EmojiLike", "Virus1", "Virus2", "Virus3", "Virus4",
    "PlanetEarth", "PlanetSaturn", "PlanetSun", "PlanetMoon", "CanCoke", "CanOrange", "CanGreen",
    "CanBlue", "BottleCoke", "BottleOrange", "BottleGreen", "BottleBlue", "PieApple", "PiePumpkin",
    "PieCherry", "PieBerry", "Sandwich1", "Sandwich2", "Bagel1", "Bagel2", "Present1", "Present2",
    "Present3", "Present4", "Fish1", "Fish2", "Fish3", "Fish4")

MAGBEADS_DEFINE_ENUM_NAMES(magbeads::BallShape, "BallShape", "Sphere", "Cube", "Capsule", "Coin",
                           "Donut", "Ring", "Star", "Icosphere", "Cylinder", "Pyramid")
MAGBEADS_DEFINE_ENUM_NAMES(magbeads::DropMode, "DropMode", "Random", "Swap", "RandomFromList",
                           "SwapFromList")
MAGBEADS_DEFINE_ENUM_NAMES(magbeads::MultiScaleBallMode, "MultiScaleBallMode", "Random",
                           "Alternate")
MAGBEADS_DEFINE_ENUM_NAMES(magbeads::BeadCollisionTypes, "BeadCollisionTypes", "Wood", "Glass",
                           "Metal", "Bead")
MAGBEADS_DEFINE_ENUM_NAMES(magbeads::SkinMode, "SkinMode", "Standard", "Skin")
MAGBEADS_DEFINE_ENUM_NAMES(magbeads::ButtonState, "ButtonState", "Unaquirable", "Unaquired",
                           "Aquired", "Selected", "ComingSoon")

#undef MAGBEADS_DEFINE_ENUM_NAMES

}  // namespace engine
