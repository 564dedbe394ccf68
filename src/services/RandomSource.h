#pragma once

#include <array>
#include <cstdint>

namespace pbz {

// The program's one uniform generator (xoshiro256+, 64-bit output). Every random value r
// has 24 bits: each output gives two, r = (bits 40 to 63) / 2^24 first, then r = (bits
// 16 to 39) / 2^24 (the low bits of xoshiro256+ are its weak ones and are never used).
// So 0 <= r < 1, and every random integer floor(r * n) + base is computed exactly in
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
            word = x ^ (x >> 31);
        }
        if ((m_s[0] | m_s[1] | m_s[2] | m_s[3]) == 0)
            m_s[0] = 1;
        m_hasSecond = false;
        m_second = 0;
    }

    // The next raw output. It does not touch the pending second value of below().
    std::uint64_t next()
    {
        const std::uint64_t result = m_s[0] + m_s[3];
        const std::uint64_t t = m_s[1] << 17;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = (m_s[3] << 45) | (m_s[3] >> 19);
        return result;
    }

    // floor(r * n) for the next 24-bit value r, computed exactly: 0 <= result < n, for
    // 1 <= n <= 256.
    std::uint32_t below(std::uint32_t n)
    {
        std::uint64_t r;
        if (m_hasSecond) {
            r = m_second;
            m_hasSecond = false;
        } else {
            const std::uint64_t x = next();
            r = x >> 40;
            m_second = static_cast<std::uint32_t>(x >> 16) & 0xFFFFFF;
            m_hasSecond = true;
        }
        return static_cast<std::uint32_t>((r * n) >> 24);
    }

    // Moves the generator 2^128 outputs ahead: the outputs skipped form a stream of their
    // own that no later output of this generator overlaps.
    void jump()
    {
        constexpr std::uint64_t Jump[] = {0x180ec6d33cfd0abaULL, 0xd5a61266f0c9392cULL, 0xa9582618e03fc9aaULL,
                                          0x39abdc4529b1661cULL};
        std::uint64_t s[4] = {0, 0, 0, 0};
        for (const std::uint64_t word : Jump) {
            for (int b = 0; b < 64; ++b) {
                if (word & (std::uint64_t{1} << b)) {
                    for (int i = 0; i < 4; ++i)
                        s[i] ^= m_s[i];
                }
                next();
            }
        }
        for (int i = 0; i < 4; ++i)
            m_s[i] = s[i];
    }

    // A generator of the next 2^128 outputs, for a simulation worker: it starts where
    // this one stands (with no pending second value), and this one jumps past them. The
    // only way the program derives a generator from the one seeded at load.
    RandomSource split()
    {
        RandomSource stream = *this;
        stream.m_hasSecond = false;
        stream.m_second = 0;
        jump();
        return stream;
    }

    // The raw state, for code that steps several generators at once with vector
    // instructions; setState() puts back a state taken by state() and stepped as next()
    // steps it.
    std::array<std::uint64_t, 4> state() const { return {m_s[0], m_s[1], m_s[2], m_s[3]}; }
    void setState(const std::array<std::uint64_t, 4> &state)
    {
        for (int i = 0; i < 4; ++i)
            m_s[i] = state[static_cast<std::size_t>(i)];
    }

    friend bool operator==(const RandomSource &, const RandomSource &) = default;

private:
    std::uint64_t m_s[4];
    std::uint32_t m_second = 0; // the pending second value of the last output, when m_hasSecond
    bool m_hasSecond = false;
};

} // namespace pbz
