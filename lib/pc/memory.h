// Memory had at once. The system hands out memory at its first touch, a page at a
// time, and on some machines (virtual ones above all) each of those costs as much as
// copying a few pages; a buffer that is about to be filled is better had in one go.
#pragma once

#include <algorithm>
#include <cstddef>

// Asks the system for the pages within [data, data + size) now, in one request. What
// the pages hold does not change. Where the system cannot, nothing happens: the pages
// come at their first touch as always.
void populate(void* data, size_t size);

// The room a vector or a string has reserved, had at once.
template <typename Items>
void populate_room(Items& items) {
  populate(items.data(), items.capacity() * sizeof(*items.data()));
}

// Room for `more` items after the end of `items` (a vector or a string): when it must
// grow, the new room is had at once, before the items move in.
template <typename Items>
void room_for(Items& items, size_t more) {
  if (items.size() + more <= items.capacity()) return;
  Items grown;
  grown.reserve(std::max(2 * items.capacity(), items.size() + more));
  populate_room(grown);
  grown.assign(items.begin(), items.end());
  items.swap(grown);
}

// From now on, memory given back is kept for what is asked for next, not returned to
// the system (nor large blocks handed out apart, to be returned one by one): for a
// run that fills and empties large buffers again and again, and then ends.
void keep_memory_given_back();
