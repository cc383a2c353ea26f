/*
 * Holds the process-wide state object and cuts texts to capacity, by bytes for list entries and by
 * code points for UTF-8.
 */
#include "core/SharedState.h"

#include <algorithm>

namespace kalvent {

SharedStateData SharedState{};

void ListedText::assign(std::string_view text)
{
    length = static_cast<std::uint8_t>(std::min(text.size(), bytes.size()));
    std::copy_n(text.data(), length, bytes.data());
}

std::string CutTo30(const std::string& utf8)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) != 0x80) { // first byte of a code point
            // Cutting only where a new character starts keeps a multi-byte sequence whole.
            if (chars == kTextCapacity)
                return utf8.substr(0, i);
            ++chars;
        }
    }
    return utf8;
}

} // namespace kalvent
