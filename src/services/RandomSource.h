#pragma once

#include <cstdint>

namespace pbz {

// The program's one uniform generator (xoshiro128+, 32-bit output). Every random value
// r is the top 24 bits of an output divided by 2^24, so 0 <= r < 1 with 24 bits of
// resolution, and every random integer floor(r * n) + base is computed exactly in
// integers. Everything is inline so the simulator's loop can keep it in registers.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0x5eed) { reseed(seed); }

    void reseed(std::uint64_t seed)
    {
        std::uint64_t z = seed;
        for (auto &word : m_s) {
            // splitmix64 spreads any seed (even 0) over the whole state.
            z += 0x9e3779b97f4a7c15ULL;
            std::uint64_t x = z;
            x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
            x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
            word = static_cast<std::uint32_t>((x ^ (x >> 31)) >> 16);
        }
        if ((m_s[0] | m_s[1] | m_s[2] | m_s[3]) == 0)
            m_s[0] = 1;
    }

    std::uint32_t next()
    {
        const std::uint32_t result = m_s[0] + m_s[3];
        const std::uint32_t t = m_s[1] << 9;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = (m_s[3] << 11) | (m_s[3] >> 21);
        return result;
    }

    // floor(r * n) for the next r, computed exactly: 0 <= result < n, for 1 <= n <= 256.
    std::uint32_t below(std::uint32_t n) { return ((next() >> 8) * n) >> 24; }

private:
    std::uint32_t m_s[4];
};

} // namespace pbz
