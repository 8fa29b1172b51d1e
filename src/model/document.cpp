#include "model/document.hpp"

#include <algorithm>

#include "model/editor_error.hpp"

namespace okupad {

namespace {
constexpr int documentReference = 1201;
const std::string emptyLine;
}  // namespace

Document::Document() : lines_(maxLines + 1) {}

const std::string& Document::line(int n) const {
    if (n < 1 || n > highWater_) return emptyLine;
    return lines_[n];
}

void Document::setLine(int n, std::string text) {
    if (n < 1 || n > maxLines) throw EditorError(err::badArgument, documentReference);
    std::string& slot = lines_[n];
    if (!roomFor(text.size(), slot.size()))
        throw EditorError(err::textMemoryFull, documentReference);
    if (slot == text) return;
    usedBytes_ = usedBytes_ - slot.size() + text.size();
    slot = std::move(text);
    ++revision_;
    if (!slot.empty()) highWater_ = std::max(highWater_, n);
}

void Document::setLastLine(int n) {
    if (n < 0 || n > maxLines) throw EditorError(err::badArgument, documentReference);
    if (n != lastLine_) ++revision_;
    lastLine_ = n;
}

void Document::shiftLines(int start, int count) {
    if (count > 0) {
        if (lastLine_ + count > maxLines) throw EditorError(err::badArgument, documentReference);
        for (int a = lastLine_; a >= std::max(start, 1); --a) {
            std::swap(lines_[a + count], lines_[a]);
            setLine(a, {});
        }
    } else if (count < 0) {
        for (int a = std::max(start, 1); a <= lastLine_; ++a) {
            if (a + count >= 1) {
                setLine(a + count, {});
                std::swap(lines_[a + count], lines_[a]);
            } else {
                setLine(a, {});
            }
        }
    }
    ++revision_;
    highWater_ = std::max({highWater_, lastLine_ + std::max(count, 0)});
    lastLine_ = std::clamp(lastLine_ + count, 0, maxLines);
    for (int a = lastLine_ + 1; a <= highWater_; ++a) setLine(a, {});
    highWater_ = std::min(highWater_, lastLine_);
}

void Document::clear() {
    for (int a = 1; a <= highWater_; ++a) lines_[a].clear();
    usedBytes_ = 0;
    lastLine_ = 0;
    ++revision_;
    highWater_ = 0;
}

}  // namespace okupad
