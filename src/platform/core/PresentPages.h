// An allocator whose large blocks come with their pages present: memory
// touched for the first time page by page costs several times more than the
// kernel's filling of all its pages in one call, and the tables built when
// the record files are read are filled at once anyway. Small blocks come
// from operator new.
#pragma once

#include <cstddef>
#include <new>
#include <sys/mman.h>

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
        void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kLargeBlock)
            ::operator delete(p);
        else
            ::munmap(p, bytes);
    }

    template <class U>
    bool operator==(const CPresentPagesAllocator<U>&) const noexcept
    {
        return true;
    }

private:
    static constexpr std::size_t kLargeBlock = 64 * 1024;
};
