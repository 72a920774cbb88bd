#include "Escaped.h"

#include <cstdio>

namespace chart_to_png {

namespace {

// The length of the UTF-8 sequence that starts `text`, or 0 when it is not one (overlong, a surrogate,
// past U+10FFFF, or cut short).
std::size_t sequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xbf; // the second byte's range, narrowed for the lead bytes that need it
    if (lead >= 0xc2 && lead <= 0xdf) length = 2;
    else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else return 0;
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
    return length;
}

void appendCode(std::string& out, const char* format, unsigned code) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, format, code);
    out += buffer;
}

} // namespace

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text.front());
        const std::size_t length = sequenceLength(text);
        if (length == 0) appendCode(out, "\\x%02x", lead);
        else if (lead == '\t') out += "\\t";
        else if (lead == '\n') out += "\\n";
        else if (lead == '\r') out += "\\r";
        else if (lead < 0x20 || lead == 0x7f) appendCode(out, "\\x%02x", lead);
        else if (lead == 0xc2 && static_cast<unsigned char>(text[1]) < 0xa0)
            appendCode(out, "\\u%04x", static_cast<unsigned char>(text[1]));
        else out.append(text.substr(0, length));
        text.remove_prefix(length == 0 ? 1 : length);
    }
    return out;
}

} // namespace chart_to_png
