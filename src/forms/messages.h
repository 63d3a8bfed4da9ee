#pragma once
// Where a message on line 25 starts.

namespace korvant::forms {

// (81 - length) / 2, a half going to the even neighbour; at least column 1.
int MessageColumn(int length);

}  // namespace korvant::forms
