#pragma once

#include <functional>
#include <ostream>
#include <streambuf>
#include <string>

namespace magbeads {

/// An output stream that hands every complete line to a function and passes everything on to
/// another stream, if any: a run's report and SDK log, kept in its recording as written.
class LineTee : public std::streambuf {
public:
    LineTee(std::ostream* next, std::function<void(const std::string&)> onLine)
        : next_(next), onLine_(std::move(onLine)), stream_(this) {}
    LineTee(const LineTee&) = delete;
    LineTee& operator=(const LineTee&) = delete;

    /// The stream to write to.
    [[nodiscard]] std::ostream& Stream() { return stream_; }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        if (ch == '\n') {
            onLine_(line_);
            line_.clear();
        } else {
            line_.push_back(ch);
        }
        if (next_ != nullptr)
            next_->put(ch);
        return c;
    }
    int sync() override {
        if (next_ != nullptr)
            next_->flush();
        return 0;
    }

private:
    std::ostream* next_;
    std::function<void(const std::string&)> onLine_;
    std::string line_;
    std::ostream stream_;
};

}  // namespace magbeads
