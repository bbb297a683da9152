#include "core/language/sourcemap.h"

#include <algorithm>
#include <cstring>

namespace {

// Walks a text forwards, keeping the line and the start of the line of the
// last position asked for. A line ends at LF, at CR LF (the LF ends it) and
// at a CR alone.
class LineCounter {
 public:
  LineCounter(const char* text, std::size_t size) : text_(text), size_(size) {}

  LineColumn At(unsigned long position) {
    const std::size_t end = std::min<std::size_t>(position, size_);
    if (end < scanned_) *this = LineCounter(text_, size_);  // never happens for spans in source order
    for (; scanned_ < end; ++scanned_) {
      const char ch = text_[scanned_];
      if (ch == '\n' || (ch == '\r' && (scanned_ + 1 >= size_ || text_[scanned_ + 1] != '\n'))) {
        ++line_;
        lineStart_ = scanned_ + 1;
      }
    }
    LineColumn at;
    at.line = line_;
    at.column = static_cast<unsigned long>(end - lineStart_) + 1;
    return at;
  }

 private:
  const char* text_;
  std::size_t size_;
  std::size_t scanned_ = 0;
  std::size_t lineStart_ = 0;
  unsigned long line_ = 1;
};

}  // namespace

LineColumn LineColumnOf(const char* text, unsigned long size, unsigned long position) {
  return LineCounter(text, size).At(position);
}

std::string PlaceText(const SourceLocation& at) {
  return "line " + std::to_string(at.line) + " column " + std::to_string(at.column) + ": " +
         (at.token.empty() ? std::string("the end of the program") : at.token);
}

const SourceLocation* SourceMap::At(Word address) const {
  if (address < 0 || address >= Size()) return nullptr;
  return &locations_[static_cast<std::size_t>(address)];
}

Word SourceMap::FirstAddressOnLine(Word line) const {
  // Addresses run in source order, so lines never decrease along the program.
  const auto found = std::lower_bound(locations_.begin(), locations_.end(), line,
                                      [](const SourceLocation& at, Word l) { return at.line < l; });
  if (found == locations_.end() || found->line != line) return -1;
  // END stands at the end of the text, not on a line of code.
  if (found + 1 == locations_.end() && found->token.empty()) return -1;
  return static_cast<Word>(found - locations_.begin());
}

bool SourceMap::Matches(const Word* code, UWord length) const {
  if (code == nullptr) return words_.empty() && length == 0;
  return length == words_.size() && std::equal(words_.begin(), words_.end(), code);
}

void SourceMapBuilder::Build(const char* source, std::size_t size, const std::vector<Span>& spans,
                             const std::vector<Word>& code, SourceMap& map) {
  map.locations_.clear();
  map.locations_.reserve(spans.size() + 1);
  LineCounter counter(source, size);
  for (const Span& span : spans) {
    SourceLocation at;
    const LineColumn lc = counter.At(span.position);
    at.line = static_cast<Word>(lc.line);
    at.column = static_cast<Word>(lc.column);
    at.position = span.position;
    at.length = span.length;
    at.token.assign(source + span.position, span.length);
    map.locations_.push_back(std::move(at));
  }
  SourceLocation end;
  const LineColumn lc = counter.At(static_cast<unsigned long>(size));
  end.line = static_cast<Word>(lc.line);
  end.column = static_cast<Word>(lc.column);
  end.position = static_cast<unsigned long>(size);
  map.locations_.push_back(std::move(end));
  map.words_ = code;
}
