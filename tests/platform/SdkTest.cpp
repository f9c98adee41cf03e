#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/sdk/ConfiguredRewardedVideoPresenter.h"
#include "platform/sdk/LocalSdks.h"

namespace engine {
namespace {

using nlohmann::json;

// Fresh stand-ins per test, a frame clock, and a record of what the game side heard.
class SdkTest : public ::testing::Test {
protected:
    // The order of the three subscriptions matters: they are the first three log entries, and
    // tests check them by index or leave them out by count.
    void Make(SdkConfig config = {}) {
        sdks = std::make_unique<LocalSdks>(std::move(config));
        heard.clear();
        sdks->GetPublisher().SubscribeReady([this] { heard.push_back("ready"); });
        sdks->GetPublisher().SubscribeRewardedVideoRewarded(
            [this](const std::string& placement) { heard.push_back("rewarded " + placement); });
        sdks->GetAdMediation().SubscribeRewardedVideoClosed(
            [this](const RewardedVideoAdInfo& info) {
                heard.push_back("closed " + info.placement + " " +
                                std::string(RewardedVideoOutcomeName(info.outcome)));
            });
    }

    // Delivers the ready event and then forgets it, so heard starts empty. The log isn't cleared,
    // which is why tests note its size before the calls they examine.
    void MakeReady(SdkConfig config = {}) {
        Make(std::move(config));
        sdks->GetPublisher().Initialize();
        Pump();
        heard.clear();
    }

    void Pump() {
        // The clock moves on by one frame before the pump. Make doesn't reset it, so it keeps
        // growing when a test builds its SDKs several times.
        sceneTime += 1.0 / 60.0;
        sdks->Pump(sceneTime);
    }

    Publisher& Sdk() { return sdks->GetPublisher(); }

    // The name is what the log shows; running the callback adds the same name to heard.
    CompletionCallback Named(const std::string& name) {
        return {name, [this, name] { heard.push_back(name); }};
    }

    // The logged calls from entry `from` on, as "sdk call".
    std::vector<std::string> Calls(std::size_t from = 0) const {
        std::vector<std::string> calls;
        const auto& entries = sdks->LogEntries();
        for (std::size_t i = from; i < entries.size(); ++i) {
            calls.push_back(entries[i]["sdk"].get<std::string>() + " " +
                            entries[i]["call"].get<std::string>());
        }
        return calls;
    }

    // Searches from the newest entry backwards. When there is none it fails the test, yet still
    // has to return a reference to something that outlives the call, hence the static empty entry.
    const SdkLog::Entry& LastEntryOf(const std::string& call) const {
        const auto& entries = sdks->LogEntries();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if ((*it)["call"] == call) {
                return *it;
            }
        }
        static const SdkLog::Entry none;
        ADD_FAILURE() << "no " << call << " in the log";
        return none;
    }

    std::unique_ptr<LocalSdks> sdks;
    std::vector<std::string> heard;
    double sceneTime = 0.0;
};

using Strings = std::vector<std::string>;

// A configuration with one change made by `change`.
SdkConfig Config(const std::function<void(SdkConfig&)>& change) {
    // The function receives a default configuration, so a test states only what differs.
    SdkConfig config;
    change(config);
    return config;
}

TEST_F(SdkTest, ReadyArrivesOnceOnThePumpAfterInitializeAndOpensRewardedVideos) {
    Make();
    Sdk().Initialize();
    // The repeated call is logged again but must not bring a second ready event.
    Sdk().Initialize();
    EXPECT_TRUE(heard.empty()) << "ready must not be delivered inside Initialize";
    EXPECT_FALSE(Sdk().IsRewardedVideoAvailable());

    Pump();
    // A further pump shows that ready isn't delivered twice.
    Pump();
    EXPECT_EQ(heard, Strings{"ready"});
    EXPECT_TRUE(Sdk().IsRewardedVideoAvailable());
    // "publisher Ready" stands between the two availability queries, since it is logged when the
    // pump delivers it and not at Initialize.
    EXPECT_EQ(Calls(), (Strings{"publisher Subscribe", "publisher Subscribe", "ads Subscribe",
                                "publisher Initialize", "publisher Initialize",
                                "publisher IsRewardedVideoAvailable", "publisher Ready",
                                "publisher IsRewardedVideoAvailable"}));
    EXPECT_EQ(sdks->LogEntries()[0]["event"], "Ready");
    EXPECT_EQ(sdks->LogEntries()[1]["event"], "RewardedVideoRewarded");
    EXPECT_EQ(sdks->LogEntries()[2]["event"], "RewardedVideoClosed");
}

TEST_F(SdkTest, EveryCompletionCallbackRunsOnceOnTheNextPumpAndIsLoggedByName) {
    struct Case {
        std::string call;
        json arguments;
        std::function<void(Publisher&, CompletionCallback)> send;
    };
    const std::vector<Case> cases = {
        {"LevelStarted",
         {{"level", 12}},
         [](Publisher& p, CompletionCallback c) { p.LevelStarted(12, std::move(c)); }},
        {"LevelCompleted",
         {{"level", 12}},
         [](Publisher& p, CompletionCallback c) {
             // A level without a name is logged without a "name" key, not with an empty one.
             p.LevelCompleted(12, std::nullopt, std::move(c));
         }},
        {"LevelCompleted",
         {{"level", 31}, {"name", "level31"}},
         [](Publisher& p, CompletionCallback c) { p.LevelCompleted(31, "level31", std::move(c)); }},
        {"LevelFailed",
         {{"level", 12}, {"name", "level12"}},
         [](Publisher& p, CompletionCallback c) { p.LevelFailed(12, "level12", std::move(c)); }},
        {"RewardedVideoMissed", json::object(),
         [](Publisher& p, CompletionCallback c) { p.RewardedVideoMissed(std::move(c)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call + " " + c.arguments.dump());
        // New SDKs for every case, so no callback or log entry is left over from the one before.
        MakeReady();
        const std::size_t start = sdks->LogEntries().size();
        c.send(Sdk(), Named("OnDone"));
        // Nothing may run inside the call itself. The first pump below delivers the callback and
        // the second shows that it isn't repeated.
        EXPECT_TRUE(heard.empty());
        Pump();
        Pump();
        EXPECT_EQ(heard, Strings{"OnDone"});

        ASSERT_EQ(Calls(start), (Strings{"publisher " + c.call, "publisher Callback"}));
        json sent = sdks->LogEntries()[start];
        // Removes the keys common to all entries, so that exactly the call's own arguments remain;
        // an extra or missing one fails the comparison.
        for (const char* key : {"t", "sdk", "call"}) {
            sent.erase(key);
        }
        EXPECT_EQ(sent, c.arguments);
        EXPECT_EQ(sdks->LogEntries()[start + 1]["name"], "OnDone");
    }
}

TEST_F(SdkTest, AWatchedVideoIsRewardedBeforeItClosesAndOneClosedEarlyOnlyCloses) {
    struct Case {
        RewardedVideoOutcome outcome;
        Strings heard;
        Strings calls;
    };
    const std::vector<Case> cases = {
        {RewardedVideoOutcome::Watched,
         {"rewarded Get_10x", "closed Get_10x watched"},
         {"publisher ShowRewardedVideo", "publisher RewardedVideoRewarded",
          "ads RewardedVideoClosed"}},
        {RewardedVideoOutcome::ClosedEarly,
         {"closed Get_10x closed"},
         {"publisher ShowRewardedVideo", "ads RewardedVideoClosed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(RewardedVideoOutcomeName(c.outcome)));
        MakeReady(Config([&](SdkConfig& s) { s.rewardedVideoOutcome = c.outcome; }));
        const std::size_t start = sdks->LogEntries().size();
        Sdk().ShowRewardedVideo("Get_10x");
        EXPECT_TRUE(heard.empty());
        Pump();
        Pump();
        // Compares order as well as content: the reward must be heard before the close.
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(Calls(start), c.calls);
        const auto& closed = LastEntryOf("RewardedVideoClosed");
        EXPECT_EQ(closed["placement"], "Get_10x");
        EXPECT_EQ(closed["result"], RewardedVideoOutcomeName(c.outcome));
    }
}

TEST_F(SdkTest, WithoutAVideoAvailabilityIsFalseAndAShowRequestClosesUnrewarded) {
    struct Case {
        std::string what;
        bool available;
        bool initialize;
    };
    // The second case has a video configured but never calls Initialize, so availability needs
    // both.
    for (const Case& c : {Case{"configured none", false, true}, Case{"not ready", true, false}}) {
        SCOPED_TRACE(c.what);
        Make(Config([&](SdkConfig& s) { s.rewardedVideoAvailable = c.available; }));
        if (c.initialize) {
            Sdk().Initialize();
        }
        Pump();
        heard.clear();
        EXPECT_FALSE(Sdk().IsRewardedVideoAvailable());
        EXPECT_EQ(LastEntryOf("IsRewardedVideoAvailable")["result"], false);

        Sdk().ShowRewardedVideo("RV_skip");
        Pump();
        // The close still arrives on a pump, with no reward before it, so a caller that stopped to
        // wait for the video can go on.
        EXPECT_EQ(heard, Strings{"closed RV_skip closed"}) << "a frozen caller must be let go";
    }
}

TEST_F(SdkTest, AVideoShowsForItsRealTimeAndASecondRequestMeanwhileIsIgnored) {
    struct Case {
        RewardedVideoOutcome outcome;
        double endsAt;
    };
    for (const Case& c : {Case{RewardedVideoOutcome::Watched, 10.0},
                          Case{RewardedVideoOutcome::ClosedEarly, 5.0}}) {
        SCOPED_TRACE(std::string(RewardedVideoOutcomeName(c.outcome)));
        MakeReady();
        // The video runs on this clock, which only the test moves. Pump advances the scene time by
        // a sixtieth of a second, which must not bring the end nearer.
        double realTime = 100.0;
        // The clock refers to this iteration's realTime; the next MakeReady replaces the SDKs that
        // hold it before they are pumped again.
        sdks->SetRewardedVideoPresenter(std::make_unique<ConfiguredRewardedVideoPresenter>(
            c.outcome, 10.0, [&realTime] { return realTime; }));

        Sdk().ShowRewardedVideo("Gift");
        // Stops just short of the end: for a watched video the clock reads about 109.99 of 110,
        // for one closed early about 104.99 of 105, half of the full 10 seconds.
        realTime += c.endsAt - 0.01;
        Pump();
        EXPECT_TRUE(heard.empty());
        EXPECT_TRUE(sdks->IsShowingRewardedVideo());
        EXPECT_FALSE(Sdk().IsRewardedVideoAvailable());
        // Asked for while the first video is showing, so it must neither queue up nor replace it.
        Sdk().ShowRewardedVideo("Get_200_Coins");

        realTime += 0.01;
        Pump();
        Pump();
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), "closed Gift " + std::string(RewardedVideoOutcomeName(c.outcome)));
        // A watched video gives a reward and a close, one closed early only a close. Any event
        // from the second request would raise the count.
        EXPECT_EQ(heard.size(), c.outcome == RewardedVideoOutcome::Watched ? 2u : 1u);
        EXPECT_TRUE(Sdk().IsRewardedVideoAvailable());
    }
}

// A presenter the test ends by hand, as the desktop screen's close button would.
class ManualPresenter final : public RewardedVideoPresenter {
public:
    void Begin(const std::string& placement) override { begun.push_back(placement); }
    // An empty result means the video is still showing; a value ends it on the pump that polls it.
    std::optional<RewardedVideoOutcome> Poll() override { return result; }
    Strings begun;
    std::optional<RewardedVideoOutcome> result;
};

TEST_F(SdkTest, APresenterDecidesWhenAndHowAVideoEnds) {
    MakeReady();
    auto owned = std::make_unique<ManualPresenter>();
    // Taken before the move, because owned is null afterwards. It stays usable while the SDKs hold
    // this presenter.
    ManualPresenter& presenter = *owned;
    sdks->SetRewardedVideoPresenter(std::move(owned));

    Sdk().ShowRewardedVideo("Get_200_Coins");
    // Begin is called inside ShowRewardedVideo, without waiting for a pump.
    EXPECT_EQ(presenter.begun, Strings{"Get_200_Coins"});
    Pump();
    Pump();
    EXPECT_TRUE(heard.empty());

    presenter.result = RewardedVideoOutcome::ClosedEarly;
    Pump();
    EXPECT_EQ(heard, Strings{"closed Get_200_Coins closed"});
}

TEST_F(SdkTest, RemoteConfigServesTheConfiguredTextOrTheDefault) {
    Make(Config([](SdkConfig& s) { s.remoteValues["Levels"] = " 2 "; }));
    // The text comes back as configured, spaces included; trimming or parsing is left to the
    // caller.
    EXPECT_EQ(Sdk().RemoteConfig("Levels", "0"), " 2 ");
    // Compares the whole entry, so no further key may appear. The time is 0.0 because nothing has
    // been pumped yet.
    EXPECT_EQ(LastEntryOf("RemoteConfig"), (SdkLog::Entry{{"t", 0.0},
                                                          {"sdk", "publisher"},
                                                          {"call", "RemoteConfig"},
                                                          {"key", "Levels"},
                                                          {"default", "0"},
                                                          {"value", " 2 "}}));
    EXPECT_EQ(Sdk().RemoteConfig("Missing", "7"), "7");
    EXPECT_EQ(LastEntryOf("RemoteConfig")["value"], "7");
}

TEST_F(SdkTest, EveryLogLineIsJsonWithTimeSdkCallAndArguments) {
    Make(Config([](SdkConfig& s) { s.trackingAuthorizationRequired = true; }));
    std::ostringstream out;
    // Set after Make, so the three subscription entries never reach the stream. That is the
    // difference of 3 checked below.
    sdks->SetLogStream(&out);
    sdks->SetClock([] { return 12.5; });
    int device = 0;
    sdks->SetHapticDevice([&device](HapticPreset) { ++device; });

    Sdk().DesignEvent("RandomSkinPurchased", {"3", "", "", "", "", "", "", "", ""});
    // The byte \xff is never valid in UTF-8. The line must still be written, as JSON that a parser
    // accepts.
    Sdk().DesignEvent("SkinSelected", {"bad \xff byte", "", "", "", "", "", "", "", ""});
    sdks->GetHaptics().Play(HapticPreset::LightImpact);
    sdks->GetHaptics().Play(HapticPreset::SoftImpact);
    sdks->GetHaptics().Play(HapticPreset::Failure);
    Sdk().RequestRating();
    EXPECT_TRUE(Sdk().IsTrackingAuthorizationRequired());
    Sdk().RequestTrackingAuthorization();
    Sdk().ShowPrivacy();

    std::vector<json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        // Looks at the raw text because parsing into json loses the order of the keys.
        EXPECT_TRUE(line.starts_with(R"({"t":12.5,"sdk":)")) << line;
        ASSERT_TRUE(json::accept(line)) << line;
        lines.push_back(json::parse(line));
    }
    // Two design events, three haptics, then the rating request, the authorisation query, the
    // authorisation request and the privacy screen.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines.size(), sdks->LogEntries().size() - 3) << "every entry but the subscriptions";

    EXPECT_EQ(lines[0], (json{{"t", 12.5},
                              {"sdk", "publisher"},
                              {"call", "DesignEvent"},
                              {"event", "RandomSkinPurchased"},
                              {"fields", {"3", "", "", "", "", "", "", "", ""}}}));
    // Empty fields are kept, so each value keeps its position.
    EXPECT_EQ(lines[1]["fields"].size(), 9u);
    Strings presets;
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(lines[i]["sdk"], "haptics");
        EXPECT_EQ(lines[i]["call"], "Haptic");
        presets.push_back(lines[i]["preset"]);
    }
    EXPECT_EQ(presets, (Strings{"LightImpact", "SoftImpact", "Failure"}));
    // Each preset played also reached the device function, once apiece.
    EXPECT_EQ(device, 3);
    EXPECT_EQ(lines[6]["result"], true);
    Strings rest;
    for (int i = 5; i < 9; ++i) {
        rest.push_back(lines[i]["call"]);
    }
    EXPECT_EQ(rest, (Strings{"RequestRating", "IsTrackingAuthorizationRequired",
                             "RequestTrackingAuthorization", "ShowPrivacy"}));
}

TEST_F(SdkTest, TheLogTimeIsTheLastPumpsSceneTimeWhenNoClockIsSet) {
    MakeReady();
    Sdk().RequestRating();
    // Only MakeReady has pumped, so the expected time is a single frame, 1/60.
    EXPECT_DOUBLE_EQ(LastEntryOf("RequestRating")["t"].get<double>(), sceneTime);
}

TEST_F(SdkTest, CallingTheSdksAgainFromInsideAPumpWaitsForALaterPump) {
    MakeReady();
    int starts = 0;
    // The lambda refers to itself through the local variable, so that variable must outlive every
    // pump that may run a copy of it.
    std::function<void()> again = [&] {
        ++starts;
        if (starts < 3) {
            Sdk().LevelStarted(1, {"PublisherLevelStarted", again});
        }
        // If this pump delivered the call queued just above, the starts would all happen in one
        // frame.
        sdks->Pump(sceneTime);  // a nested pump does nothing
    };
    Sdk().LevelStarted(1, {"PublisherLevelStarted", again});
    for (int frame = 1; frame <= 4; ++frame) {
        Pump();
        // Expects 1, 2, 3, 3: one start for each pump, and none once the third has stopped asking.
        EXPECT_EQ(starts, std::min(frame, 3)) << "frame " << frame;
    }

    // A closed listener that subscribes another listener, then asks for the next video.
    int videos = 0;
    // Adding a listener while listeners are being notified must not upset the notification in
    // progress.
    sdks->GetAdMediation().SubscribeRewardedVideoClosed([&](const RewardedVideoAdInfo&) {
        sdks->GetAdMediation().SubscribeRewardedVideoClosed([](const RewardedVideoAdInfo&) {});
        // Only the first close asks for another video, so there are two in all.
        if (++videos < 2) {
            Sdk().ShowRewardedVideo("Get_10x");
        }
    });
    Sdk().ShowRewardedVideo("Get_10x");
    Pump();
    // The video requested inside the listener has to wait for the next pump, even though the SDK
    // was just then delivering a close.
    EXPECT_EQ(videos, 1);
    Pump();
    EXPECT_EQ(videos, 2);
    Pump();
    EXPECT_EQ(videos, 2);
}

TEST_F(SdkTest, AnEmptyCallbackIsLoggedAndSkipped) {
    MakeReady();
    // Calling an empty std::function throws, so the pump has to test for it. The name is logged
    // all the same.
    Sdk().LevelCompleted(4, std::nullopt, {"PublisherGameComplete", nullptr});
    Pump();
    EXPECT_EQ(LastEntryOf("Callback")["name"], "PublisherGameComplete");
}

}  // namespace
}  // namespace engine
