// 64-bit FNV-1a: small, fixed for all time and the same on every machine. memora-ical keys
// on it where a value must stay the same from run to run and machine to machine (a
// reminder's UID, the sync state's hashes, the record of given alarms); it is for telling
// things apart, not for security.
#pragma once
#include <cstdint>
#include <string_view>

namespace memora::ical {

inline constexpr std::uint64_t FNV1A_OFFSET = 14695981039346656037ull;

// The hash of `bytes`, continuing from `seed` (so a hash can be built up piece by piece).
inline std::uint64_t fnv1a(std::string_view bytes, std::uint64_t seed = FNV1A_OFFSET) {
    std::uint64_t h = seed;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace memora::ical
