/*
 * Supplies small component classes that give the scene tests a field of each kind to load and
 * rules to break. Each class lists its fields in Describe, and registering it makes it available
 * to the loader by its class name. Holder is the centre: it refers to Target components and to
 * objects, holds Slot records, and has a Check that compares values across them. Other exists as a
 * class that a Target reference must not accept.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Material.h"
#include "platform/reflect/TypeRegistry.h"

// Component classes known only to the scene tests: one of each kind of field the loader reads,
// and consistency rules to trigger.

enum class Flavour { Sweet, Sour, Bitter };

template <>
struct engine::EnumInfo<Flavour> {
    // The names stand in the order of the enumerators, so an index into the list equals the value:
    // "Sour" is at 1, as is Flavour::Sour. A new enumerator needs its name at the same place.
    static const std::vector<std::string_view>& Names() {
        static const std::vector<std::string_view> names = {"Sweet", "Sour", "Bitter"};
        return names;
    }
    static std::string_view TypeName() { return "Flavour"; }
};

struct Slot {
    static constexpr const char* kRecordName = "Slot";
    static void Describe(engine::FieldList<Slot>& f) {
        // Both ends of the range are allowed: 50 reads, 51 is refused before any check runs.
        f.Field("count", &Slot::count, {0, 50}).Field("marker", &Slot::marker);
    }
    int count = 0;
    engine::Handle<engine::Object> marker;
};

class Target : public engine::DescribedComponent<Target> {
public:
    static constexpr std::string_view kClassName = "Target";
    static void Describe(engine::FieldList<Target>& f) {
        f.Field("id", &Target::id).Field("partner", &Target::partner);
    }
    int id = 0;
    engine::Handle<engine::Object> partner;

    /// Awake calls of every Target, so a test can tell whether anything started.
    static inline int awakeCount = 0;
    void Awake() override { ++awakeCount; }
};

class Other : public engine::DescribedComponent<Other> {
public:
    static constexpr std::string_view kClassName = "Other";
};

class Holder : public engine::DescribedComponent<Holder> {
public:
    static constexpr std::string_view kClassName = "Holder";
    static void Describe(engine::FieldList<Holder>& f) {
        f.Field("BallCount", &Holder::BallCount, {0, 100})
            .Field("speed", &Holder::speed)
            .Field("flavour", &Holder::flavour)
            .Field("sizes", &Holder::sizes)
            .Field("slots", &Holder::slots)
            .Field("target", &Holder::target)
            .Field("targets", &Holder::targets)
            .Field("prefab", &Holder::prefab)
            .Field("material", &Holder::material);
    }
    /// No slot holds more than the beads there are; the targets' ids are distinct.
    static void Check(const Holder& h, engine::CheckContext& ctx) {
        for (size_t i = 0; i < h.slots.size(); ++i) {
            // A slot may hold exactly BallCount. With 45 in slot 0 and a BallCount of 40, the
            // error goes to "slots/0/count", a path relative to this component.
            if (h.slots[i].count > h.BallCount) {
                ctx.Error("slots/" + std::to_string(i) + "/count",
                          "holds " + std::to_string(h.slots[i].count) +
                              " beads, more than BallCount (" + std::to_string(h.BallCount) + ")");
            }
        }
        for (size_t i = 0; i < h.targets.size(); ++i) {
            for (size_t k = 0; k < i; ++k) {
                // Empty handles are skipped before their ids are read. Each target is compared
                // with the earlier ones, so the later of two equal ids is reported.
                if (h.targets[i] && h.targets[k] && h.targets[i]->id == h.targets[k]->id) {
                    // The fault lies in another component, so the error is placed on that target's
                    // own id and not on the holder's list.
                    ctx.ErrorAt(*h.targets[i], "id",
                                "id " + std::to_string(h.targets[i]->id) +
                                    " is taken by another of the holder's targets");
                }
            }
        }
    }

    int BallCount = 10;
    float speed = 1;
    Flavour flavour = Flavour::Sweet;
    std::vector<int> sizes;
    std::vector<Slot> slots;
    engine::Handle<Target> target;
    std::vector<engine::Handle<Target>> targets;
    engine::Handle<engine::Object> prefab;
    std::shared_ptr<const engine::Material> material;
};

/// Registers the test classes (idempotent).
inline void RegisterSceneTestComponents() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<Target>();
    registry.Register<Other>();
    registry.Register<Holder>();
}
