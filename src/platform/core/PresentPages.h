// Memory whose pages come present: memory touched for the first time page by
// page costs several times more than the kernel's filling of all its pages in
// one call, and the files and tables built when the record files are read are
// filled at once anyway. CPresentPages owns one such block; the allocator
// gives the tables their large blocks this way and small ones from operator new.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

// At least bytes of private zeroed memory with its pages present, in whole
// pages; nullptr when the system refuses. Freed with UnmapPresentPages.
void* MapPresentPages(std::size_t bytes) noexcept;
// bytes as given to MapPresentPages for memory.
void UnmapPresentPages(void* memory, std::size_t bytes) noexcept;

// One block of present pages, released when it is destroyed or replaced.
// Movable, not copyable; a moved-from block is empty.
class CPresentPages {
public:
    CPresentPages() = default;
    // bytes rounded up to whole pages; empty when the system refuses.
    explicit CPresentPages(std::size_t bytes);
    ~CPresentPages() { Reset(); }
    CPresentPages(CPresentPages&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
    {
    }
    CPresentPages& operator=(CPresentPages&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
        }
        return *this;
    }
    CPresentPages(const CPresentPages&) = delete;
    CPresentPages& operator=(const CPresentPages&) = delete;

    unsigned char* Data() const noexcept { return m_data; }
    // Whole pages, or 0 when empty.
    std::size_t Size() const noexcept { return m_size; }
    bool IsEmpty() const noexcept { return m_data == nullptr; }
    void Reset() noexcept;

private:
    unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
};

template <class T>
class CPresentPagesAllocator {
public:
    using value_type = T;

    CPresentPagesAllocator() = default;
    template <class U>
    CPresentPagesAllocator(const CPresentPagesAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kLargeBlock)
            return static_cast<T*>(::operator new(bytes));
        void* memory = MapPresentPages(bytes);
        if (memory == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kLargeBlock)
            ::operator delete(p);
        else
            UnmapPresentPages(p, bytes);
    }

    template <class U>
    bool operator==(const CPresentPagesAllocator<U>&) const noexcept
    {
        return true;
    }

private:
    static constexpr std::size_t kLargeBlock = 64 * 1024;
};
