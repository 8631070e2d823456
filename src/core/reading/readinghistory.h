#pragma once

#include <QString>

#include <deque>
#include <functional>
#include <optional>

// A place in the library: a book file and the ID of a paragraph in it.
struct ReadingPlace {
    QString bookFile; // DatabaseFile, without folder
    qint32 id = 0;
    bool operator==(const ReadingPlace &) const = default;
};

// View, "&Back" and "&Forward": the places the reader jumped from, for the
// session. A jump records where the reader was and clears what Forward
// held; Back returns to the latest place and keeps the place it left for
// Forward, and Forward the other way. At most Limit places are kept each
// way; the oldest goes first. A place that is gone (its book or its
// paragraph) is passed over and forgotten.
//   jump(A) from A to B; jump(B) to C;  back(C) -> B;  back(B) -> A;
//   forward(A) -> B;  jump(B) to D clears forward
class ReadingHistory {
public:
    static constexpr int Limit = 100;
    using Exists = std::function<bool(const ReadingPlace &)>;

    void jump(const ReadingPlace &from);
    // The place to go to, or none; `current` is kept for the way back.
    std::optional<ReadingPlace> back(const ReadingPlace &current, const Exists &exists);
    std::optional<ReadingPlace> forward(const ReadingPlace &current, const Exists &exists);

    bool canGoBack() const { return !m_back.empty(); }
    bool canGoForward() const { return !m_forward.empty(); }
    int backCount() const { return int(m_back.size()); }
    int forwardCount() const { return int(m_forward.size()); }

private:
    static void push(std::deque<ReadingPlace> &stack, const ReadingPlace &place);
    static std::optional<ReadingPlace> step(std::deque<ReadingPlace> &from,
        std::deque<ReadingPlace> &to, const ReadingPlace &current, const Exists &exists);

    std::deque<ReadingPlace> m_back; // latest at the back
    std::deque<ReadingPlace> m_forward;
};
