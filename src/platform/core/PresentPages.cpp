/*
 * Takes zeroed memory straight from mmap, where MAP_POPULATE has the kernel fill the pages within
 * the call, and returns it with munmap, which needs the length again.
 */
#include "PresentPages.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

std::size_t WholePages(std::size_t bytes)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Rounds up: with 4096-byte pages, 4097 gives 8192 and 4096 stays 4096.
    return (bytes + page - 1) / page * page;
}

}  // namespace

void* MapPresentPages(std::size_t bytes) noexcept
{
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return memory == MAP_FAILED ? nullptr : memory;
}

void UnmapPresentPages(void* memory, std::size_t bytes) noexcept
{
    if (memory != nullptr)
        ::munmap(memory, bytes);
}

CPresentPages::CPresentPages(std::size_t bytes)
{
    // mmap fails for a length of 0.
    if (bytes == 0)
        return;
    const std::size_t size = WholePages(bytes);
    m_data = static_cast<unsigned char*>(MapPresentPages(size));
    if (m_data != nullptr)
        m_size = size;
}

void CPresentPages::Reset() noexcept
{
    UnmapPresentPages(m_data, m_size);
    m_data = nullptr;
    m_size = 0;
}
