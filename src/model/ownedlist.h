/*
 * Provides OwnedList, a vector of unique_ptr that hands out references to its records. Records sit
 * at fixed heap addresses that survive growth, insertion, removal and reordering, so a reference
 * stays valid until that record is removed or the list is cleared. Copying is forbidden; moving
 * transfers the records.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace pw {

// A growable array of owning pointers to heap records. Elements are freed last
// first, so a record's children always go before the record that holds them.
template <class T> class OwnedList
{
public:
    OwnedList() = default;
    OwnedList(const OwnedList &) = delete;
    OwnedList &operator=(const OwnedList &) = delete;
    OwnedList(OwnedList &&other) noexcept : m_items(std::move(other.m_items)) {}
    OwnedList &operator=(OwnedList &&other) noexcept
    {
        if (this != &other) {
            // The list's own records are freed, last first, before the other list's are taken
            // over.
            clear();
            m_items = std::move(other.m_items);
        }
        return *this;
    }
    ~OwnedList() { clear(); }

    void clear()
    {
        // Popping one at a time is what gives the last-first order.
        while (!m_items.empty())
            m_items.pop_back();
    }

    T &append(std::unique_ptr<T> item)
    {
        m_items.push_back(std::move(item));
        return *m_items.back();
    }
    T &append() { return append(std::make_unique<T>()); }
    void reserve(std::size_t count) { m_items.reserve(count); }
    T &insert(std::size_t index, std::unique_ptr<T> item)
    {
        // An index past the end is clamped, so insert(size() + 5, p) appends.
        if (index > m_items.size())
            index = m_items.size();
        return **m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index),
                                std::move(item));
    }
    std::unique_ptr<T> take(std::size_t index)
    {
        // at() throws std::out_of_range for a bad index before anything is erased; later records
        // shift down by one.
        std::unique_ptr<T> item = std::move(m_items.at(index));
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        return item;
    }
    void move(std::size_t from, std::size_t to)
    {
        // to counts positions after the removal: in [a, b, c], move(0, 2) takes a, leaving [b, c],
        // then inserts it at 2, giving [b, c, a].
        auto item = take(from);
        insert(to, std::move(item));
    }

    std::size_t size() const { return m_items.size(); }
    int count() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    // operator[] does no bounds check while at() throws on a bad index; last() needs a non-empty
    // list.
    T &operator[](std::size_t i) { return *m_items[i]; }
    const T &operator[](std::size_t i) const { return *m_items[i]; }
    T &at(std::size_t i) { return *m_items.at(i); }
    const T &at(std::size_t i) const { return *m_items.at(i); }
    T &last() { return *m_items.back(); }

    // Iteration yields references to the records.
    template <class It, class V> class Iter
    {
    public:
        explicit Iter(It it) : m_it(it) {}
        // Dereferencing twice makes range-for loops see records, not unique_ptrs.
        V &operator*() const { return **m_it; }
        V *operator->() const { return m_it->get(); }
        Iter &operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator==(const Iter &o) const { return m_it == o.m_it; }
        bool operator!=(const Iter &o) const { return m_it != o.m_it; }

    private:
        It m_it;
    };
    using iterator = Iter<typename std::vector<std::unique_ptr<T>>::iterator, T>;
    using const_iterator = Iter<typename std::vector<std::unique_ptr<T>>::const_iterator, const T>;
    iterator begin() { return iterator(m_items.begin()); }
    iterator end() { return iterator(m_items.end()); }
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

    int indexOf(const T *item) const
    {
        // Compares addresses only; a pointer the list does not hold gives -1.
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].get() == item)
                return static_cast<int>(i);
        return -1;
    }

private:
    std::vector<std::unique_ptr<T>> m_items;
};

} // namespace pw
