/*
 * Keeps one process-wide text-measuring provider behind a mutex: the Pango-backed provider is
 * created lazily on first use, and again whenever an empty provider is installed.
 * FixedTextMetricsScope swaps in a fixed-advance provider and puts the previous one back when it
 * is destroyed. The fixed provider gives each non-joining character a width of advance times point
 * size and splits the text into paragraphs at '\n'. It wraps each paragraph at its last space when
 * a width limit applies, trims the lines by count and height, and returns the widest kept line
 * with the summed heights.
 */
#include "kit/graphics/TextMetrics.h"

#include <glib.h>

#include <algorithm>
#include <mutex>

namespace kit {

std::shared_ptr<TextMetrics> makePangoTextMetrics(); // PangoText.cpp

namespace {

// Guards the installed provider; every read or write of installed() happens under this lock.
std::mutex providerMutex;
// A function-local static is built on first call, so the provider slot exists before any caller,
// however early, reaches it.
std::shared_ptr<TextMetrics>& installed() {
    static std::shared_ptr<TextMetrics> provider;
    return provider;
}

// One laid-out character: its byte offset into the string, width and line height already scaled by
// the font at that offset, and whether a line may break after it.
struct Glyph {
    std::size_t offset;
    double width;
    double lineHeight;
    bool space;
};

} // namespace

TextMetrics& TextMetrics::current() {
    std::lock_guard lock(providerMutex);
    auto& p = installed();
    if (!p) p = makePangoTextMetrics();
    return *p;
}

void TextMetrics::install(std::shared_ptr<TextMetrics> provider) {
    std::lock_guard lock(providerMutex);
    installed() = provider ? std::move(provider) : makePangoTextMetrics();
}

// The previous provider is copied under the lock, and the lock is released before install(), which
// takes the same non-recursive mutex. previous_ may be empty if nothing was installed yet; the
// destructor's install() then creates the Pango provider.
FixedTextMetricsScope::FixedTextMetricsScope(double advance, double lineHeight) {
    {
        std::lock_guard lock(providerMutex);
        previous_ = installed();
    }
    TextMetrics::install(std::make_shared<FixedTextMetrics>(advance, lineHeight));
}

FixedTextMetricsScope::~FixedTextMetricsScope() { TextMetrics::install(previous_); }

// Copies each run's part that lies before index, with that run's attributes, then measures the
// prefix unwrapped. With runs [0,5) and [5,10) and index 7, the prefix takes 5 bytes from the
// first run and min(5, 7-5)=2 from the second.
double TextMetrics::caretOffset(const AttributedString& text, std::size_t index) {
    if (index == 0 || text.isEmpty()) return 0;
    AttributedString before;
    for (const auto& run : text.runs()) {
        if (run.start >= index) break;
        before.append(std::string_view(text.string()).substr(run.start, std::min(run.length, index - run.start)), run.attributes);
    }
    return measure(before, {}).width;
}

// With lineHeight_ 1.2 and a 10-point font, h is 12: ascent 9.6, descent -2.4, line height 12.
FontMetrics FixedTextMetrics::metrics(const Font& font) {
    const double h = lineHeight_ * font.pointSize();
    return {0.8 * h, -0.2 * h, h};
}

Size FixedTextMetrics::measure(const AttributedString& text, const TextLayoutOptions& options) {
    const ParagraphStyle style = text.paragraphStyle();
    const bool truncating = style.lineBreakMode == LineBreakMode::truncateHead ||
                            style.lineBreakMode == LineBreakMode::truncateTail ||
                            style.lineBreakMode == LineBreakMode::truncateMiddle;
    // Truncating modes wrap only when a line count is set; without one each paragraph stays one
    // line and is clamped at maxWidth further down.
    const bool wraps = options.maxWidth > 0 && style.lineBreakMode != LineBreakMode::clip && (!truncating || options.maxLines > 0);
    const std::string& s = text.string();

    struct Line { double width = 0, height = 0; bool truncated = false; };
    std::vector<Line> lines;
    std::vector<Glyph> paragraph;
    auto lineHeightAt = [&](std::size_t offset) { return lineHeight_ * text.attributesAt(offset).font.pointSize(); };
    auto layParagraph = [&](std::size_t paragraphStart) {
        Line line;
        line.height = std::max(lineHeightAt(paragraphStart), style.minimumLineHeight);
        std::size_t lineStart = 0;
        std::size_t lastBreak = 0; // glyph index after a space, within the line; 0 for none yet
        for (std::size_t i = 0; i < paragraph.size(); ++i) {
            const Glyph& g = paragraph[i];
            // Breaks before glyph i when it would overflow (1e-9 absorbs rounding). The i >
            // lineStart test keeps a glyph wider than maxWidth on a line of its own instead of
            // emitting empty lines.
            if (wraps && line.width + g.width > options.maxWidth + 1e-9 && i > lineStart) {
                std::size_t next = i;
                // Breaks after the last space in the line when there is one, else mid-word at i.
                // With glyphs 10 wide, maxWidth 35 and "ab cd", 'c' overflows at 40 and the line
                // "ab " ends with width 20, because its trailing space is not counted.
                if (lastBreak > lineStart) next = lastBreak;
                Line done;
                done.height = std::max(style.minimumLineHeight, lineHeightAt(paragraph[lineStart].offset));
                for (std::size_t k = lineStart; k < next; ++k) {
                    const bool trailingSpace = paragraph[k].space && k + 1 == next;
                    if (!trailingSpace) done.width += paragraph[k].width;
                    done.height = std::max(done.height, paragraph[k].lineHeight);
                }
                lines.push_back(done);
                lineStart = next;
                lastBreak = 0;
                line = {};
                line.height = style.minimumLineHeight;
                // Glyphs between the break and i move to the new line, with their widths and
                // heights.
                for (std::size_t k = lineStart; k < i; ++k) {
                    line.width += paragraph[k].width;
                    line.height = std::max(line.height, paragraph[k].lineHeight);
                }
            }
            line.width += g.width;
            line.height = std::max(line.height, g.lineHeight);
            if (g.space) lastBreak = i + 1;
        }
        if (!wraps && truncating && options.maxWidth > 0 && line.width > options.maxWidth) {
            line.width = options.maxWidth;
            line.truncated = true;
        }
        lines.push_back(line);
    };

    std::size_t paragraphStart = 0;
    // Runs to the terminating position so the last paragraph is laid out even when empty: "a\n"
    // gives two lines.
    for (const char* p = s.c_str(); p <= s.c_str() + s.size();) {
        const std::size_t offset = static_cast<std::size_t>(p - s.c_str());
        if (offset == s.size() || *p == '\n') {
            layParagraph(paragraphStart);
            paragraph.clear();
            if (offset == s.size()) break;
            ++p;
            paragraphStart = offset + 1;
            continue;
        }
        const gunichar c = g_utf8_get_char_validated(p, static_cast<gssize>(s.size() - offset));
        // An invalid or truncated sequence advances one byte and still counts as one glyph.
        const char* next = (c == gunichar(-1) || c == gunichar(-2)) ? p + 1 : g_utf8_next_char(p);
        // Combining marks and zero-width characters add no glyph, so they take no width.
        const bool joins = c != gunichar(-1) && c != gunichar(-2) && (g_unichar_ismark(c) || g_unichar_iszerowidth(c));
        if (!joins) {
            const Font font = text.attributesAt(offset).font;
            paragraph.push_back({offset, advance_ * font.pointSize(), lineHeight_ * font.pointSize(), c == ' ' || c == '\t'});
        }
        p = next;
    }

    // Line limits: a count, and the lines that fit a height (at least one).
    std::size_t keep = lines.size();
    if (options.maxLines > 0) keep = std::min(keep, static_cast<std::size_t>(options.maxLines));
    // The first line is always kept, even if it alone exceeds maxHeight. Each further line adds
    // lineSpacing before its height.
    if (options.maxHeight > 0) {
        double h = 0;
        std::size_t fit = 0;
        for (std::size_t i = 0; i < keep; ++i) {
            h += lines[i].height + (i ? style.lineSpacing : 0);
            if (h > options.maxHeight + 1e-9 && i > 0) break;
            fit = i + 1;
        }
        keep = fit;
    }
    // keep is at least 1 here, since every text yields one line and both limits keep at least one.
    // A truncated last line is reported as filling the whole width.
    if (keep < lines.size() && truncating && options.maxWidth > 0) lines[keep - 1].width = options.maxWidth;
    Size size;
    for (std::size_t i = 0; i < keep; ++i) {
        size.width = std::max(size.width, lines[i].width);
        size.height += lines[i].height + (i ? style.lineSpacing : 0);
    }
    return size;
}

} // namespace kit
