#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// How much a problem matters: a note informs, a warning means the program worked round bad
/// data, an error means something asked for was not done.
enum class Severity { Note, Warning, Error };

/// The one voice the program's problems speak with: one line each, "magbeads: " first, on
/// standard error unless a `DiagnosticsCapture` is listening.
class Diagnostics {
public:
    static constexpr std::string_view kPrefix = "magbeads: ";

    /// Reports `message` (without the prefix; a trailing newline is dropped) as one line.
    static void Report(Severity severity, std::string_view message);
};

/// One line put together with `<<` and reported when it goes out of scope:
/// `engine::Warn() << "skin id " << id << " is unknown";`.
class DiagnosticLine {
public:
    explicit DiagnosticLine(Severity severity) : severity_(severity) {}
    DiagnosticLine(const DiagnosticLine&) = delete;
    DiagnosticLine& operator=(const DiagnosticLine&) = delete;
    ~DiagnosticLine() { Diagnostics::Report(severity_, text_.str()); }

    template <class T>
    DiagnosticLine& operator<<(const T& value) {
        text_ << value;
        return *this;
    }

private:
    Severity severity_;
    std::ostringstream text_;
};

[[nodiscard]] inline DiagnosticLine Note() {
    return DiagnosticLine(Severity::Note);
}
[[nodiscard]] inline DiagnosticLine Warn() {
    return DiagnosticLine(Severity::Warning);
}
[[nodiscard]] inline DiagnosticLine Error() {
    return DiagnosticLine(Severity::Error);
}

/// While alive, takes every reported line instead of standard error (for tests); captures nest,
/// the newest one listening.
class DiagnosticsCapture {
public:
    struct Line {
        Severity severity;
        /// The message without the prefix.
        std::string message;
    };

    DiagnosticsCapture();
    DiagnosticsCapture(const DiagnosticsCapture&) = delete;
    DiagnosticsCapture& operator=(const DiagnosticsCapture&) = delete;
    ~DiagnosticsCapture();

    [[nodiscard]] const std::vector<Line>& Lines() const { return lines_; }
    /// Every line as it would have been written, prefix and newline included.
    [[nodiscard]] std::string Text() const;

private:
    friend class Diagnostics;
    std::vector<Line> lines_;
    DiagnosticsCapture* outer_;
};

/// A precondition the caller broke: false when it holds not. Debug and sanitizer builds stop
/// at it; release builds report `what` as an error and the caller refuses the operation, as a
/// stale handle is refused.
[[nodiscard]] bool Expect(bool condition, std::string_view what);

}  // namespace engine
