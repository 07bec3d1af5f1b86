// A hash table of 64-bit keys, shared by the parts of the coefficient of inbreeding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// 64-bit keys to 32-bit values (the kinship memo: a pair of horses to the
// index of its value; the ancestry: a horse to its node), open addressing with
// linear probing.
class KeyTable {
public:
    static constexpr std::uint32_t kAbsent = 0xFFFFFFFF;

    KeyTable() { Rehash(1 << 12); }

    std::uint32_t Find(std::uint64_t key) const
    {
        for (std::size_t i = Hash(key) & m_mask;; i = (i + 1) & m_mask) {
            if (m_keys[i] == key)
                return m_values[i];
            if (m_keys[i] == kEmpty)
                return kAbsent;
        }
    }

    void Insert(std::uint64_t key, std::uint32_t value)
    {
        if (2 * (m_count + 1) > m_keys.size())
            Rehash(2 * m_keys.size());
        Place(key, value);
        ++m_count;
    }

private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};  // no pair of 31-bit indices, no horse

    static std::size_t Hash(std::uint64_t key)
    {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key);
    }

    void Place(std::uint64_t key, std::uint32_t value)
    {
        std::size_t i = Hash(key) & m_mask;
        while (m_keys[i] != kEmpty)
            i = (i + 1) & m_mask;
        m_keys[i] = key;
        m_values[i] = value;
    }

    void Rehash(std::size_t size)
    {
        std::vector<std::uint64_t> keys(size, kEmpty);
        std::vector<std::uint32_t> values(size, kAbsent);
        keys.swap(m_keys);
        values.swap(m_values);
        m_mask = size - 1;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != kEmpty)
                Place(keys[i], values[i]);
    }

    std::vector<std::uint64_t> m_keys;
    std::vector<std::uint32_t> m_values;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
};
