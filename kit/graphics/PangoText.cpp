// Text through Pango: font descriptions, a per-thread layout cache for measuring, and drawing.
#include "kit/graphics/Context.h"
#include "kit/graphics/Text.h"
#include "kit/graphics/TextMetrics.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace kit {

namespace {

// When the layout cache reaches this many entries, the whole cache is dropped at once rather than
// one entry at a time.
constexpr std::size_t cacheLimit = 512;

// Clamps to ±1e6 points so the product with PANGO_SCALE (1024) fits in an int: 12.5 points gives
// 12800 units.
int pangoUnits(double v) { return static_cast<int>(std::lround(std::clamp(v, -1e6, 1e6) * PANGO_SCALE)); }
double points(int units) { return static_cast<double>(units) / PANGO_SCALE; }

bool truncating(LineBreakMode m) {
    return m == LineBreakMode::truncateHead || m == LineBreakMode::truncateTail || m == LineBreakMode::truncateMiddle;
}

// Pango objects are not shared between threads: each thread measures with its own context.
struct PangoState {
    // Created from the default Cairo font map. The maps below are keyed by Font::description() and
    // by layoutKey, and they own their Pango objects.
    PangoContext* context;
    std::unordered_map<std::string, PangoFontDescription*> fonts;
    std::unordered_map<std::string, FontMetrics> metrics;
    std::unordered_map<std::string, PangoLayout*> layouts;

    PangoState() {
        context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        // Unhinted metrics and unrounded positions: sizes do not depend on the scale drawn at.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, FALSE);
    }
    // Runs at thread exit. It releases the cached layouts and font descriptions before the context
    // they were made from.
    ~PangoState() {
        for (auto& [k, l] : layouts) g_object_unref(l);
        for (auto& [k, f] : fonts) pango_font_description_free(f);
        g_object_unref(context);
    }
    PangoState(const PangoState&) = delete;
    PangoState& operator=(const PangoState&) = delete;

    // Returns a cached description owned by this state, which callers must not free. The size is
    // absolute in Pango units, at least 1: 12 points gives 12288, and a size of zero or below
    // becomes 1/1024 point.
    PangoFontDescription* font(const Font& f) {
        const std::string key = f.description();
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        PangoFontDescription* d = pango_font_description_new();
        pango_font_description_set_family(d, f.family().c_str());
        pango_font_description_set_weight(d, static_cast<PangoWeight>(numericWeight(f.weight())));
        pango_font_description_set_absolute_size(d, std::max(1.0, f.pointSize() * PANGO_SCALE));
        return fonts[key] = d;
    }
};

// Each thread builds its state on first use and destroys it when the thread ends.
PangoState& pangoState() {
    thread_local PangoState state;
    return state;
}

// Cached per font description. The descent is stored negated, and the third field, read as
// lineHeight below, is their sum: an ascent of 11 and a descent of 3 give {11, -3, 14}.
FontMetrics pangoMetrics(const Font& font) {
    PangoState& state = pangoState();
    const std::string key = font.description();
    if (auto it = state.metrics.find(key); it != state.metrics.end()) return it->second;
    PangoFontMetrics* m = pango_context_get_metrics(state.context, state.font(font), nullptr);
    const double ascent = points(pango_font_metrics_get_ascent(m)), descent = points(pango_font_metrics_get_descent(m));
    pango_font_metrics_unref(m);
    return state.metrics[key] = {ascent, -descent, ascent + descent};
}

// Invalid byte sequences are replaced so that Pango receives valid UTF-8; valid text is returned
// as it is.
std::string validUTF8(const std::string& s) {
    if (g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr)) return s;
    gchar* fixed = g_utf8_make_valid(s.data(), static_cast<gssize>(s.size()));
    std::string out(fixed);
    g_free(fixed);
    return out;
}

// Converts to Pango's 16-bit colour channels: 0.5 gives lround(32767.5) = 32768.
std::uint16_t channel(double v) { return static_cast<std::uint16_t>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

// A layout of the text. Colours are set only for drawing, with the context's alpha applied.
PangoLayout* newLayout(const AttributedString& text, const TextLayoutOptions& options, std::optional<double> colourAlpha) {
    PangoState& state = pangoState();
    // The caller owns the new layout. show releases it after drawing, while cachedLayout keeps it
    // in the thread's cache.
    PangoLayout* layout = pango_layout_new(state.context);
    const std::string s = validUTF8(text.string());
    pango_layout_set_text(layout, s.data(), static_cast<int>(s.size()));
    const ParagraphStyle style = text.paragraphStyle();

    PangoAttrList* attrs = pango_attr_list_new();
    // Clamps byte ranges to the text, so a run reaching past its end covers only what exists.
    auto add = [&](PangoAttribute* a, std::size_t start, std::size_t length) {
        a->start_index = static_cast<guint>(std::min(start, s.size()));
        a->end_index = static_cast<guint>(std::min(start + length, s.size()));
        pango_attr_list_insert(attrs, a);
    };
    for (const auto& run : text.runs()) {
        add(pango_attr_font_desc_new(state.font(run.attributes.font)), run.start, run.length);
        // colourAlpha is empty for measuring layouts, which therefore carry no colours; this lets
        // the cache key leave colour out.
        if (colourAlpha) {
            const Color& c = run.attributes.foregroundColor;
            add(pango_attr_foreground_new(channel(c.red()), channel(c.green()), channel(c.blue())), run.start, run.length);
            // Pango reads an alpha of 0 as "unset": the least it can draw is 1/65535.
            add(pango_attr_foreground_alpha_new(std::max<std::uint16_t>(1, channel(c.alpha() * *colourAlpha))), run.start,
                run.length);
        }
    }
    // With no runs the layout falls back to a default Font; otherwise the first run's font is the
    // layout's base font.
    if (text.runs().empty()) pango_layout_set_font_description(layout, state.font(Font()));
    else pango_layout_set_font_description(layout, state.font(text.runs().front().attributes.font));
    add(pango_attr_insert_hyphens_new(style.hyphenationFactor > 0), 0, s.size());
    if (style.minimumLineHeight > 0) {
        // Lines at least this tall: only a height above the font's own changes anything.
        double natural = 0;
        // Takes the tallest natural line height among the runs. A minimum of 20 over 14-point
        // lines is applied, while a minimum of 10 adds nothing.
        for (const auto& run : text.runs()) natural = std::max(natural, pangoMetrics(run.attributes.font).lineHeight);
        if (style.minimumLineHeight > natural) add(pango_attr_line_height_new_absolute(pangoUnits(style.minimumLineHeight)), 0, s.size());
    }
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);

    // Each paragraph takes its direction from its first strong letter, so Arabic or Hebrew text
    // reads right to left. Pango then mirrors left and right alignment in such a paragraph: that
    // is the natural alignment, while left and right themselves are absolute. (Asking Pango lays
    // the text out once more, which plain ASCII text never needs.)
    auto absolute = [&](PangoAlignment side) {
        const bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        // Only the first line's direction is asked for, and it decides left or right for the whole
        // layout.
        if (ascii || pango_layout_get_direction(layout, 0) != PANGO_DIRECTION_RTL) return side;
        return side == PANGO_ALIGN_LEFT ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
    };
    switch (style.alignment) {
    case TextAlignment::center: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
    case TextAlignment::right: pango_layout_set_alignment(layout, absolute(PANGO_ALIGN_RIGHT)); break;
    case TextAlignment::justified: pango_layout_set_justify(layout, TRUE); break;
    case TextAlignment::left: pango_layout_set_alignment(layout, absolute(PANGO_ALIGN_LEFT)); break;
    // Pango's left alignment already follows a right-to-left paragraph, which gives the natural
    // alignment.
    case TextAlignment::natural: pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); break;
    }
    pango_layout_set_spacing(layout, pangoUnits(style.lineSpacing));
    const bool clipMode = style.lineBreakMode == LineBreakMode::clip;
    // A width of -1 turns wrapping off. Clip mode is laid out unwrapped, and show cuts it at the
    // rectangle instead.
    pango_layout_set_width(layout, options.maxWidth > 0 && !clipMode ? pangoUnits(options.maxWidth) : -1);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);  // for both wrapping modes: see ParagraphStyle
    if (truncating(style.lineBreakMode)) {
        pango_layout_set_ellipsize(layout, style.lineBreakMode == LineBreakMode::truncateHead     ? PANGO_ELLIPSIZE_START
                                           : style.lineBreakMode == LineBreakMode::truncateMiddle ? PANGO_ELLIPSIZE_MIDDLE
                                                                                                  : PANGO_ELLIPSIZE_END);
        // Pango reads a negative height as a number of lines per paragraph, so maxLines 2 becomes
        // -2, and -1 keeps each paragraph to one ellipsized line.
        if (options.maxLines > 0) pango_layout_set_height(layout, -options.maxLines);
        else if (options.maxHeight > 0) pango_layout_set_height(layout, pangoUnits(options.maxHeight));
        else pango_layout_set_height(layout, -1);
    }
    return layout;
}

struct Extent {
    Size size;
    int lines; // lines kept
    bool cut;  // lines were left out
};

// Size of the lines within the limits; a truncating layout has applied them itself.
Extent extentOf(PangoLayout* layout, const TextLayoutOptions& options) {
    // The first line is always kept, even when it is taller than maxHeight, because the height
    // test skips index 0. With 14-point lines and a maxHeight of 30, the bottoms 14, 28 and 42
    // keep two lines and a height of 28.
    const int total = pango_layout_get_line_count(layout);
    int keep = total;
    if (options.maxLines > 0) keep = std::min(keep, options.maxLines);
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    double width = 0, bottom = 0;
    int index = 0;
    do {
        if (index >= keep) break;
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        const double lineBottom = points(logical.y + logical.height);
        if (options.maxHeight > 0 && index > 0 && lineBottom > options.maxHeight + 1e-6) {
            keep = index;
            break;
        }
        width = std::max(width, points(logical.width));
        bottom = lineBottom;
        ++index;
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    // Also covers a layout whose iterator ran out before reaching `keep` lines.
    keep = std::min(keep, index);
    return {{width, bottom}, keep, keep < total};
}

// Unit separators (0x1f) keep the text, the runs and the limits from running into one another.
// Colours are left out, matching the colourless layouts this key names.
std::string layoutKey(const AttributedString& text, const TextLayoutOptions& o) {
    std::string key = text.string();
    key += '\x1f';
    for (const auto& run : text.runs()) {
        key += std::to_string(run.start) + ',' + std::to_string(run.length) + ',' + run.attributes.font.description() + ';';
        if (const auto& p = run.attributes.paragraphStyle)
            key += std::to_string(int(p->alignment)) + ',' + std::to_string(int(p->lineBreakMode)) + ',' +
                   std::to_string(p->lineSpacing) + ',' + std::to_string(p->minimumLineHeight) + ',' +
                   std::to_string(p->hyphenationFactor > 0) + ';';
    }
    key += '\x1f' + std::to_string(o.maxWidth) + ',' + std::to_string(o.maxHeight) + ',' + std::to_string(o.maxLines);
    return key;
}

class PangoTextMetrics final : public TextMetrics {
public:
    FontMetrics metrics(const Font& font) override { return pangoMetrics(font); }

    Size measure(const AttributedString& text, const TextLayoutOptions& options) override {
        return extentOf(cachedLayout(text, options), options).size;
    }

    // Where Pango puts the caret: right of a left-to-right letter, left of a right-to-left one.
    double caretOffset(const AttributedString& text, std::size_t index) override {
        if (text.isEmpty() || !g_utf8_validate(text.string().data(), static_cast<gssize>(text.length()), nullptr))
            return TextMetrics::caretOffset(text, index);
        PangoLayout* layout = cachedLayout(text, {});
        PangoRectangle strong;
        pango_layout_get_cursor_pos(layout, static_cast<int>(std::min(index, text.length())), &strong, nullptr);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        return points(strong.x - logical.x);
    }

private:
    // The returned layout belongs to the cache. It stays valid only until a later insertion on the
    // same thread clears a full cache, so callers use it at once.
    static PangoLayout* cachedLayout(const AttributedString& text, const TextLayoutOptions& options) {
        PangoState& state = pangoState();
        const std::string key = layoutKey(text, options);
        auto it = state.layouts.find(key);
        if (it == state.layouts.end()) {
            if (state.layouts.size() >= cacheLimit) {
                for (auto& [k, l] : state.layouts) g_object_unref(l);
                state.layouts.clear();
            }
            it = state.layouts.emplace(key, newLayout(text, options, std::nullopt)).first;
        }
        return it->second;
    }
};

std::string quoted(const std::string& s) { return '"' + s + '"'; }

// Describes only the attributes at index 0, for the recorded line.
std::string styleText(const AttributedString& text) {
    const TextAttributes a = text.attributesAt(0);
    return a.font.description() + ' ' + Context::describe(a.foregroundColor);
}

// How far an unwrapped layout moves right to sit aligned in a band `spare` points wider than it.
double alignmentShift(TextAlignment alignment, double spare) {
    switch (alignment) {
    case TextAlignment::center: return spare / 2;
    case TextAlignment::right: return spare;
    default: return 0;
    }
}

// A new layout is built for each draw, because it carries colours with the context's alpha;
// nothing is drawn under a singular transform.
void show(Context& context, const AttributedString& text, Point at, const TextLayoutOptions& options, double clipWidth) {
    if (!context.isDrawable() || text.isEmpty()) return;
    PangoLayout* layout = newLayout(text, options, context.alpha());
    const Extent extent = extentOf(layout, options);
    // A clipped layout has no width of its own to align in: it is placed in the band instead.
    const double x = clipWidth > 0 ? at.x + alignmentShift(text.paragraphStyle().alignment, clipWidth - extent.size.width) : at.x;
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    // The clip keeps the current clip's horizontal extent, or the band in clip mode, and stops at
    // the height of the kept lines, so lines left out do not show.
    if (extent.cut || clipWidth > 0) {
        // Lines beyond the limits are left out; clipped text stops at the rectangle's edge.
        double x0, y0, x1, y1;
        cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
        if (clipWidth > 0) x0 = at.x, x1 = at.x + clipWidth;
        cairo_rectangle(cr, x0, at.y, x1 - x0, extent.size.height);
        cairo_clip(cr);
    }
    // Pango draws from the current point, so a fresh path holds just that point; the path is
    // cleared again afterwards so no point is left behind.
    cairo_new_path(cr);
    cairo_move_to(cr, x, at.y);
    pango_cairo_show_layout(cr, layout);
    cairo_new_path(cr);
    // Undoes the temporary clip along with anything else changed since the save.
    cairo_restore(cr);
    g_object_unref(layout);
}

bool finitePoint(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

std::shared_ptr<TextMetrics> makePangoTextMetrics() { return std::make_shared<PangoTextMetrics>(); }

// The calling thread's font map starts the configuration's reading on a thread when it is made.
void prepareFonts() { pango_cairo_font_map_get_default(); }

// Empty text measures as zero without asking the metrics object.
Size measureText(const AttributedString& text, const TextLayoutOptions& options) {
    if (text.isEmpty()) return {};
    return TextMetrics::current().measure(text, options);
}

Size measureText(std::string_view text, const TextAttributes& attributes, const TextLayoutOptions& options) {
    return measureText(AttributedString(std::string(text), attributes), options);
}

Size measureText(std::string_view text, const Font& font, double maxWidth, int maxLines) {
    TextAttributes a;
    a.font = font;
    // A maxHeight of 0 means no height limit, since every height check requires a value above 0.
    return measureText(text, a, {maxWidth, 0, maxLines});
}

// A point that is not finite, or empty text, draws and records nothing. The line is recorded
// before drawing, and no width, height or line limits apply.
void drawText(Context& context, const AttributedString& text, Point at) {
    if (!finitePoint(at) || text.isEmpty()) return;
    context.record([&] { return "drawText " + quoted(text.string()) + ' ' + Context::describe(at) + ' ' + styleText(text); });
    show(context, text, at, {}, 0);
}

void drawText(Context& context, std::string_view text, Point at, const TextAttributes& attributes) {
    drawText(context, AttributedString(std::string(text), attributes), at);
}

void drawText(Context& context, const AttributedString& text, const Rect& in, int maxLines) {
    if (!finitePoint(in.origin) || !std::isfinite(in.width()) || !std::isfinite(in.height()) || text.isEmpty()) return;
    // Standardizing turns negative widths and heights positive before the rectangle is used for
    // both the layout and the clip band.
    const Rect r = in.standardized();
    context.record([&] { return "drawText " + quoted(text.string()) + " in " + Context::describe(r) + ' ' + styleText(text); });
    const bool clipMode = text.paragraphStyle().lineBreakMode == LineBreakMode::clip;
    show(context, text, r.origin, {r.width(), r.height(), maxLines}, clipMode ? r.width() : 0);
}

void drawText(Context& context, std::string_view text, const Rect& in, const TextAttributes& attributes, int maxLines) {
    drawText(context, AttributedString(std::string(text), attributes), in, maxLines);
}

std::size_t graphemeCount(std::string_view text) {
    const std::string s = validUTF8(std::string(text));
    const glong chars = g_utf8_strlen(s.data(), static_cast<gssize>(s.size()));
    if (chars == 0) return 0;
    // Pango needs one attribute per character plus one for the end. A character counts when a
    // cursor may stand before it, so "e" followed by a combining acute accent counts once.
    std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(chars) + 1);
    pango_get_log_attrs(s.data(), static_cast<int>(s.size()), -1, pango_language_get_default(), attrs.data(),
                        static_cast<int>(attrs.size()));
    std::size_t count = 0;
    for (glong i = 0; i < chars; ++i) count += attrs[static_cast<std::size_t>(i)].is_cursor_position ? 1 : 0;
    return count;
}

std::vector<std::size_t> caretStops(std::string_view text) {
    std::vector<std::size_t> stops{0};
    if (text.empty()) return stops;
    // For invalid UTF-8, every byte that is not a continuation byte starts a stop: "a\xFFb" gives
    // 0, 1, 2 and 3.
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        for (std::size_t i = 1; i < text.size(); ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) stops.push_back(i);
        stops.push_back(text.size());
        return stops;
    }
    const glong chars = g_utf8_strlen(text.data(), static_cast<gssize>(text.size()));
    std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(chars) + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_get_default(), attrs.data(),
                        static_cast<int>(attrs.size()));
    const char* p = text.data();
    // attrs[i] describes the position after character i - 1, which is where p now points. The end
    // of the text is always a stop.
    for (glong i = 1; i <= chars; ++i) {
        p = g_utf8_next_char(p);
        if (attrs[static_cast<std::size_t>(i)].is_cursor_position || i == chars)
            stops.push_back(static_cast<std::size_t>(p - text.data()));
    }
    return stops;
}

double caretOffset(const AttributedString& text, std::size_t index) {
    return TextMetrics::current().caretOffset(text, index);
}

// A weight suffix is removed and becomes the weight, so "Sans-Bold" gives family Sans, bold. A
// name that is only the suffix keeps it. The family match ignores case and returns the installed
// spelling, or nullopt if no family matches.
std::optional<Font> Font::named(std::string_view name, double size) {
    std::string family(name);
    FontWeight weight = FontWeight::regular;
    static const std::pair<const char*, FontWeight> suffixes[] = {
        {"-UltraLight", FontWeight::ultraLight}, {"-Thin", FontWeight::thin}, {"-Light", FontWeight::light},
        {"-Regular", FontWeight::regular}, {"-Medium", FontWeight::medium}, {"-SemiBold", FontWeight::semibold},
        {"-Bold", FontWeight::bold}, {"-Heavy", FontWeight::heavy}, {"-Black", FontWeight::black}};
    for (const auto& [suffix, w] : suffixes) {
        const std::size_t n = std::strlen(suffix);
        if (family.size() > n && family.compare(family.size() - n, n, suffix) == 0) {
            family.resize(family.size() - n);
            weight = w;
            break;
        }
    }
    // The platform's monospace face is served by the installed one.
    if (family == "Menlo" || family == "Courier" || family == "Monaco") family = monospaceFamily;
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
    std::optional<Font> found;
    for (int i = 0; i < count && !found; ++i)
        if (g_ascii_strcasecmp(pango_font_family_get_name(families[i]), family.c_str()) == 0)
            found = Font(pango_font_family_get_name(families[i]), size, weight);
    // Frees only the array, not the families, which belong to the font map.
    g_free(families);
    return found;
}

} // namespace kit

// Fontconfig keeps its configuration and font caches for the life of the process by design; the
// leak checker of sanitized builds would report them at exit. Defined here, in the file that makes
// fontconfig load, so the hook is linked whenever text is.
extern "C" const char* __lsan_default_suppressions() {
    // Every leak reported from within the fontconfig library is suppressed.
    return "leak:libfontconfig.so\n";
}

// Keeps the list of applied suppressions out of the leak report.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
