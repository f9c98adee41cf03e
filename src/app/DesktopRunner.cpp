#include "app/DesktopRunner.h"

#include <chrono>
#include <ctime>
#include <iostream>
#include <memory>
#include <thread>

#include "app/FrameStats.h"
#include "app/GameApp.h"
#include "app/RunLoop.h"
#include "app/SceneWatcher.h"
#include "app/replay/ReplayPlayback.h"
#include "app/replay/ReplayRunner.h"
#include "data/SavedKeys.h"
#include "platform/audio/RecordingAudioOutput.h"
#include "platform/components/PhysicsSystem.h"
#include "platform/core/Diagnostics.h"
#include "platform/render/QualityGovernor.h"
#include "platform/render/StatusNotice.h"
#include "platform/runtime/BuildRenderList.h"
#include "platform/sdk/LocalHaptics.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/RewardedVideoScreen.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlHaptic.h"
#include "platform/sdl/SdlWindow.h"

namespace magbeads {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// CPU seconds this thread has run: what a stretch of work cost it, without the waits for the GPU
// or for a loaded machine's other threads.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Hands what the window read to the engine's input.
void FeedInput(const engine::InputFrame& in, engine::Input& input) {
    input.FeedPointerPosition(in.pointerPosition);
    if (in.pointerPressed && !in.pointerHeld) {
        input.FeedPointerButton(true);
        input.FeedPointerButton(false);
    } else if (in.pointerReleased && in.pointerHeld) {
        input.FeedPointerButton(false);
        input.FeedPointerButton(true);
    } else {
        input.FeedPointerButton(in.pointerHeld);
    }
    std::vector<engine::Touch> touches;
    for (const auto& t : in.touches) {
        touches.push_back({static_cast<int>(t.fingerId), static_cast<engine::TouchPhase>(t.phase),
                           t.position, t.delta});
    }
    input.touchSupported = input.touchSupported || !touches.empty();
    input.FeedTouches(std::move(touches));
}

// A replay's controls: space pauses, the right arrow steps a frame, + and - change the speed.
PlaybackControls ControlsOf(const engine::InputFrame& in) {
    PlaybackControls c;
    for (engine::InputKey key : in.keys) {
        c.togglePause = c.togglePause != (key == engine::InputKey::Space);
        c.step = c.step || key == engine::InputKey::Right;
        c.faster += key == engine::InputKey::Plus ? 1 : key == engine::InputKey::Minus ? -1 : 0;
    }
    return c;
}

// Rewarded videos show on the stand-in screen when a person plays. The built-in player, and a
// run told how videos end (--rv-outcome), keep the configured outcome so that runs repeat
// exactly.
bool ShowsVideoScreen(const Options& o) {
    return o.autoplayLevels == 0 && !o.rewardedVideoOutcomeGiven;
}

// The saved drawing quality: a level, or nothing for one chosen and adapted as the game runs.
std::optional<engine::RenderQuality> SavedQuality(const engine::Store& store) {
    std::int32_t v = ReadSaved(store, SavedKeys::GraphicsQuality);
    if (v < 1 || v > 3)
        return std::nullopt;
    return static_cast<engine::RenderQuality>(v - 1);
}

// The game being played and what ties it to the window: its renderer (drawing from its mesh
// library), its sound and rumble devices, its video screen and its run loop.
class Session {
public:
    Session(GameApp& app, const engine::SdlWindow& window, engine::SdlHaptic& haptic)
        : app_(app),
          setting_(SavedQuality(app.Runtime().GetStore())),
          governor_(std::make_unique<engine::QualityGovernor>(setting_)) {
        std::string error;
        engine::Runtime& rt = app.Runtime();
        renderer_ = engine::GlRenderer::Create(rt.Physics().Meshes(), window.ScreenSize(), &error,
                                               governor_->Level());
        if (!renderer_) {
            error_ = "cannot draw: " + error;
            return;
        }
        rt.SetAudioOutput(engine::SdlAudioOutput::OpenOrRecord(std::cerr));
        rt.Sdks().SetHapticDevice([&haptic](engine::HapticPreset p) { haptic.Play(p); });
        if (ShowsVideoScreen(app.GetOptions())) {
            video_ = std::make_shared<engine::RewardedVideoScreen>();
            rt.Sdks().SetRewardedVideoPresenter(engine::RewardedVideoScreen::PresenterFor(video_));
        }
        loop_ = std::make_unique<RunLoop>(app);
    }

    // Lets go of the devices, for a game that stays alive but no longer plays.
    ~Session() {
        if (!renderer_)
            return;
        engine::Runtime& rt = app_.Runtime();
        rt.SetAudioOutput(std::make_unique<engine::RecordingAudioOutput>());
        rt.Sdks().SetHapticDevice({});
        rt.Sdks().SetRewardedVideoPresenter(nullptr);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    [[nodiscard]] const std::string& Error() const { return error_; }
    [[nodiscard]] GameApp& App() { return app_; }
    [[nodiscard]] engine::GlRenderer& Renderer() { return *renderer_; }
    [[nodiscard]] RunLoop& Loop() { return *loop_; }
    /// Chooses the next frame's quality from the saved setting and what frames have cost.
    [[nodiscard]] engine::QualityGovernor& Governor() {
        if (auto saved = SavedQuality(app_.Runtime().GetStore()); saved != setting_) {
            setting_ = saved;  // changed in the settings menu
            governor_ = std::make_unique<engine::QualityGovernor>(setting_);
        }
        return *governor_;
    }
    /// The video screen while a video shows on it, else nullptr.
    [[nodiscard]] engine::RewardedVideoScreen* ShowingVideo() {
        return video_ && video_->Showing() ? video_.get() : nullptr;
    }

private:
    GameApp& app_;
    std::optional<engine::RenderQuality> setting_;
    std::unique_ptr<engine::QualityGovernor> governor_;
    std::string error_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    std::shared_ptr<engine::RewardedVideoScreen> video_;
    std::unique_ptr<RunLoop> loop_;
};

// With --watch, the game rebuilt from the changed scene file, on the same store and options.
// The runner keeps the newest; the first game belongs to the caller and stays idle.
std::unique_ptr<GameApp> Rebuild(const Options& o, const std::string& path) {
    std::unique_ptr<GameApp> next;
    try {
        next = GameApp::Create(o, std::cerr);
    } catch (const std::exception& e) {
        engine::Error() << "--watch: " << path << ": the game cannot play this scene: " << e.what();
    }
    if (!next)
        engine::Error() << "--watch: " << path << " not loaded; the running scene stays";
    else
        engine::Note() << "--watch: reloaded " << path;
    return next;
}

}  // namespace

int RunDesktop(GameApp& first) {
    const Options& o = first.GetOptions();
    engine::WindowSettings ws;
    ws.screenWidth = o.screenWidth;
    ws.screenHeight = o.screenHeight;
    ws.hidden = !o.screenshotPath.empty();
    ws.vsync = o.autoplayLevels == 0;
    ws.gles = o.gles;
    std::string error;
    auto window = engine::SdlWindow::Open(ws, &error);
    if (!window) {
        engine::Error() << "cannot open a window: " << error;
        return 2;
    }
    engine::SdlHaptic haptic;
    std::unique_ptr<GameApp> reloaded;  // outlives the session that plays it
    // With --watch, the game that played before the last reload, to go back to when the engine
    // refuses what the new scene asks of it in play.
    std::unique_ptr<GameApp> previous;
    GameApp* fallback = nullptr;
    auto session = std::make_unique<Session>(first, *window, haptic);
    if (!session->Error().empty()) {
        engine::Error() << session->Error();
        return 2;
    }
    std::unique_ptr<SceneWatcher> watcher;
    if (o.watch)
        watcher = std::make_unique<SceneWatcher>(ResolveScenePath(o));

    engine::RenderList list;
    const engine::Vec2 screen = window->ScreenSize();
    bool playerDrives = o.autoplayLevels > 0;
    std::unique_ptr<ReplayPlayback> playback;
    if (first.Replaying() != nullptr)
        playback = std::make_unique<ReplayPlayback>(*first.Replaying());
    std::unique_ptr<FrameStats> stats;
    if (std::ostream* out = first.FrameStatsStream())
        stats = std::make_unique<FrameStats>(*out);
    // The run's end writes the last of the frame statistics; a failed write is an error.
    auto finish = [&](int status) {
        if (!stats)
            return status;
        stats->Finish();
        if (stats->Ok())
            return status;
        engine::Error() << "--frame-stats: cannot write " << o.frameStatsPath;
        return 2;
    };
    auto last = Clock::now();
    for (;;) {
        const engine::InputFrame& in = window->PollInput();
        if (in.quit)
            return finish(0);
        auto now = Clock::now();
        if (watcher && watcher->Poll(Seconds(now), std::cerr) == SceneChange::Sound) {
            if (auto next = Rebuild(o, watcher->Path())) {
                session.reset();  // its renderer draws from the old game's meshes
                if (reloaded)
                    previous = std::move(reloaded);
                fallback = previous ? previous.get() : &first;
                reloaded = std::move(next);
                session = std::make_unique<Session>(*reloaded, *window, haptic);
                if (!session->Error().empty()) {
                    engine::Error() << session->Error();
                    return 2;
                }
            }
        }
        GameApp& app = session->App();
        RunLoop& loop = session->Loop();
        engine::GlRenderer& renderer = session->Renderer();
        const ReplayFrame* replayed = nullptr;
        if (playback) {
            replayed = playback->Next(Seconds(now), ControlsOf(in));
            if (replayed == nullptr && playback->Done())
                return FinishReplay(app);
        }

        // A video covers the game: presses go to its close button, the game feels none.
        if (engine::RewardedVideoScreen* video = session->ShowingVideo()) {
            if (in.pointerPressed)
                video->Press(in.pointerPosition, screen, list.CanvasScaleFor(screen));
            engine::InputFrame idle;
            idle.pointerPosition = in.pointerPosition;
            FeedInput(idle, app.Scene().input);
        } else if (replayed != nullptr) {
            app.Scene().input.SetPending(replayed->input);
        } else if (!playerDrives && !playback) {
            FeedInput(in, app.Scene().input);
        }
        loop.BeforeFrame();

        double sinceLast = std::chrono::duration<double>(now - last).count();
        auto dt = static_cast<float>(sinceLast);
        last = now;
        // Built-in player runs and screenshots step the same fixed frames as headless runs.
        if (o.fixedFps > 0)
            dt = 1.0f / static_cast<float>(o.fixedFps);
        else if (playerDrives || !o.screenshotPath.empty())
            dt = 1.0f / 60.0f;
        bool over = false;
        try {
            if (replayed != nullptr) {
                app.Frame(replayed->seconds);
                over = loop.AfterFrame();
            } else if (!playback) {
                app.Frame(std::min(dt, 0.1f));
                over = loop.AfterFrame();
            }
        } catch (const std::exception& e) {
            if (fallback == nullptr)
                throw;
            engine::Error() << "--watch: " << watcher->Path()
                            << ": the game cannot play this scene: " << e.what()
                            << "; the scene before it plays on";
            session.reset();
            std::unique_ptr<GameApp> failed = std::move(reloaded);
            reloaded = std::move(previous);
            session = std::make_unique<Session>(reloaded ? *reloaded : first, *window, haptic);
            fallback = nullptr;
            if (!session->Error().empty()) {
                engine::Error() << session->Error();
                return 2;
            }
            continue;
        }
        auto played = Clock::now();
        double drawStart = ThreadCpuSeconds();

        bool shotDue = !o.screenshotPath.empty() && app.Scene().time.time >= o.screenshotAt;
        // A screenshot run draws only the half second before the frame it keeps (software GL is
        // slow), so that what has moved lately is drawn as it is in play.
        if (!o.screenshotPath.empty() && app.Scene().time.time < o.screenshotAt - 0.5) {
            if (over)
                return loop.ExitStatus();
            continue;
        }
        engine::QualityGovernor& governor = session->Governor();
        renderer.SetQuality(governor.Level(), governor.Scale());
        engine::BuildRenderList(app.Scene(), list);
        if (engine::RewardedVideoScreen* video = session->ShowingVideo())
            video->AppendTo(list, screen);
        if (app.Runtime().GetStore().IsLosingProgress())
            engine::AppendStatusNotice(list, screen, "Progress is not being saved");
        renderer.Draw(list);
        if (shotDue) {
            if (!renderer.Screenshot(o.screenshotPath, &error)) {
                engine::Error() << "--screenshot: " << error;
                return 2;
            }
            return 0;
        }
        // A screenshot run's hidden window shows nothing, and drawing for it could size the
        // world down to a small desktop.
        if (!ws.hidden)
            renderer.Present(*window);
        auto drawn = Clock::now();
        double drawCpu = ThreadCpuSeconds() - drawStart;
        if (!ws.hidden)
            window->SwapBuffers();

        FrameSample frame;
        frame.wall = sinceLast;
        frame.simulation = app.Runtime().LastPhysicsSeconds();
        frame.game = std::chrono::duration<double>(played - now).count() - frame.simulation;
        frame.draw = drawCpu;
        frame.gpu = renderer.TakeGpuSeconds();
        // Under a display's refresh the wall time says nothing of the headroom: the work does.
        double work = std::chrono::duration<double>(drawn - now).count();
        governor.Observe(static_cast<float>(
            ws.vsync ? std::max(work, frame.gpu.value_or(frame.wall)) : frame.wall));
        if (stats)
            stats->Add(frame, std::string(engine::QualityName(governor.Level())), governor.Scale());
        if (over)
            return finish(playback ? FinishReplay(app) : loop.ExitStatus());
        if (o.fixedFps > 0 && !playerDrives && !playback && o.screenshotPath.empty()) {
            // A person plays at the asked rate: each frame lasts its fixed time.
            std::this_thread::sleep_until(now + std::chrono::duration<double>(1.0 / o.fixedFps));
        } else if (o.screenshotPath.empty() && !ws.vsync) {
            std::this_thread::yield();
        }
    }
}

}  // namespace magbeads
