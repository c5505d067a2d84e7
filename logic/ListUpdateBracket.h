#pragma once

#include "logic/ListRowStore.h"

namespace trivane::logic {

// Holds an update bracket open for a scope, so a failure inside a fill or an
// Apply still closes it and the list goes on repainting.
class ListUpdateBracket {
public:
    explicit ListUpdateBracket(ListRowStore& store) : m_store(store) { m_store.beginUpdate(); }
    ~ListUpdateBracket() { m_store.endUpdate(); }

    ListUpdateBracket(const ListUpdateBracket&) = delete;
    ListUpdateBracket& operator=(const ListUpdateBracket&) = delete;

private:
    ListRowStore& m_store;
};

} // namespace trivane::logic
