/*
 * Sends each reported line to the newest live capture or, with none, to standard error, under one
 * mutex that also guards the switch of captures. Captures form a stack through outer_, so they
 * must be destroyed in reverse order of creation.
 */
#include "platform/core/Diagnostics.h"

#include <cassert>
#include <iostream>
#include <mutex>

namespace engine {
namespace {

std::mutex& ReportMutex() {
    static std::mutex mutex;
    return mutex;
}

DiagnosticsCapture*& Listening() {
    static DiagnosticsCapture* capture = nullptr;
    return capture;
}

std::string_view OneLine(std::string_view message) {
    // Strips every trailing newline, not just one; newlines inside the message stay.
    while (!message.empty() && message.back() == '\n')
        message.remove_suffix(1);
    return message;
}

}  // namespace

void Diagnostics::Report(Severity severity, std::string_view message) {
    message = OneLine(message);
    std::lock_guard lock(ReportMutex());
    if (DiagnosticsCapture* capture = Listening()) {
        capture->lines_.push_back({severity, std::string(message)});
        return;
    }
    std::cerr << kPrefix << message << '\n';
}

DiagnosticsCapture::DiagnosticsCapture() {
    std::lock_guard lock(ReportMutex());
    outer_ = Listening();
    Listening() = this;
}

DiagnosticsCapture::~DiagnosticsCapture() {
    std::lock_guard lock(ReportMutex());
    Listening() = outer_;
}

std::string DiagnosticsCapture::Text() const {
    std::string text;
    for (const Line& line : lines_) {
        text += Diagnostics::kPrefix;
        text += line.message;
        text += '\n';
    }
    return text;
}

bool Expect(bool condition, std::string_view what) {
    if (condition)
        return true;
    // Reported before the assert, which may stop the program; with NDEBUG the assert vanishes and
    // the caller gets false.
    Diagnostics::Report(Severity::Error, what);
    assert(false && "a broken precondition, reported on the line before");
    return false;
}

}  // namespace engine
