/*
 * Validates UTF-8 in one pass: ASCII bytes pass, each lead byte sets the number of continuation
 * bytes and the allowed range of the first, and the others need only the 10xxxxxx pattern; empty
 * input is valid.
 */
#include "framework/core/Utf8.h"

namespace hvn
{

bool isWellFormedUtf8 (const char* bytes, size_t size)
{
    const auto* p = reinterpret_cast<const unsigned char*> (bytes);
    const auto* end = p + size;

    while (p < end)
    {
        const auto lead = *p++;
        if (lead < 0x80)
            continue;

        // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
        int extra = 0;
        unsigned char low = 0x80, high = 0xbf;

        // Leads 0x80..0xc1 and 0xf5..0xff fall to the final else and fail.
        if (lead >= 0xc2 && lead <= 0xdf)      extra = 1;
        else if (lead == 0xe0)                 { extra = 2; low = 0xa0; }
        else if (lead == 0xed)                 { extra = 2; high = 0x9f; }
        else if (lead >= 0xe1 && lead <= 0xef) extra = 2;
        else if (lead == 0xf0)                 { extra = 3; low = 0x90; }
        else if (lead == 0xf4)                 { extra = 3; high = 0x8f; }
        else if (lead >= 0xf1 && lead <= 0xf3) extra = 3;
        else
            return false;

        // A sequence cut short by the end of the input fails here.
        if (end - p < extra || *p < low || *p > high)
            return false;

        for (int i = 1; i < extra; ++i)
            if ((p[i] & 0xc0) != 0x80)
                return false;

        p += extra;
    }

    return true;
}

} // namespace hvn
