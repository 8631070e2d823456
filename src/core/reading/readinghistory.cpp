/*
 * Keeps two bounded stacks of places. jump() pushes onto one and empties the other; back() and
 * forward() share step(), which is given the two stacks in opposite roles.
 */
#include "reading/readinghistory.h"

void ReadingHistory::push(std::deque<ReadingPlace> &stack, const ReadingPlace &place)
{
    if (!stack.empty() && stack.back() == place)
        return;
    stack.push_back(place);
    while (int(stack.size()) > Limit)
        stack.pop_front();
}

void ReadingHistory::jump(const ReadingPlace &from)
{
    push(m_back, from);
    m_forward.clear();
}

std::optional<ReadingPlace> ReadingHistory::step(std::deque<ReadingPlace> &from,
    std::deque<ReadingPlace> &to, const ReadingPlace &current, const Exists &exists)
{
    while (!from.empty()) {
        const ReadingPlace place = from.back();
        from.pop_back();
        // Already popped, so a place that is gone or is the current one is dropped for good; when
        // none is left, `to` stays untouched.
        if (place == current || (exists && !exists(place)))
            continue;
        push(to, current);
        return place;
    }
    return std::nullopt;
}

std::optional<ReadingPlace> ReadingHistory::back(const ReadingPlace &current, const Exists &exists)
{
    return step(m_back, m_forward, current, exists);
}

std::optional<ReadingPlace> ReadingHistory::forward(
    const ReadingPlace &current, const Exists &exists)
{
    return step(m_forward, m_back, current, exists);
}
