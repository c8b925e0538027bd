#pragma once
// A lock-free ring for exactly one writer thread and one reader thread. The audio
// callback is one side: neither side ever blocks or allocates after construction.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace orv::audio::io {

template <class T>
class SpscRing {
public:
    // The capacity is rounded up to a power of two so that indices wrap with a mask.
    explicit SpscRing(size_t minCapacity)
    {
        size_t capacity = 1;
        while (capacity < minCapacity)
            capacity <<= 1;
        m_buffer.resize(capacity);
        m_mask = capacity - 1;
    }

    size_t capacity() const { return m_buffer.size(); }
    size_t readAvailable() const { return m_head.load(std::memory_order_acquire) - m_tail.load(std::memory_order_relaxed); }
    size_t writeAvailable() const { return capacity() - (m_head.load(std::memory_order_relaxed) - m_tail.load(std::memory_order_acquire)); }

    // Empties the ring; only while neither side uses it.
    void clear()
    {
        m_head.store(0, std::memory_order_relaxed);
        m_tail.store(0, std::memory_order_relaxed);
    }

    // Writes up to count items; returns how many were written.
    size_t write(const T *items, size_t count)
    {
        const size_t head = m_head.load(std::memory_order_relaxed);
        const size_t free = capacity() - (head - m_tail.load(std::memory_order_acquire));
        count = std::min(count, free);
        for (size_t i = 0; i < count; ++i)
            m_buffer[(head + i) & m_mask] = items[i];
        m_head.store(head + count, std::memory_order_release);
        return count;
    }

    // Reads up to count items; returns how many were read.
    size_t read(T *items, size_t count)
    {
        const size_t tail = m_tail.load(std::memory_order_relaxed);
        const size_t available = m_head.load(std::memory_order_acquire) - tail;
        count = std::min(count, available);
        for (size_t i = 0; i < count; ++i)
            items[i] = m_buffer[(tail + i) & m_mask];
        m_tail.store(tail + count, std::memory_order_release);
        return count;
    }

private:
    std::vector<T> m_buffer;
    size_t m_mask = 0;
    alignas(64) std::atomic<size_t> m_head{0}; // written by the writer only
    alignas(64) std::atomic<size_t> m_tail{0}; // written by the reader only
};

} // namespace orv::audio::io
