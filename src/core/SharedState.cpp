#include "core/SharedState.h"

namespace kalvent {

SharedStateData SharedState{};

std::string CutTo30(const std::string& utf8)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) != 0x80) { // first byte of a code point
            if (chars == kTextCapacity)
                return utf8.substr(0, i);
            ++chars;
        }
    }
    return utf8;
}

} // namespace kalvent
