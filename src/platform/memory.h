#pragma once
// Handing memory the program has freed back to the system.

// The allocator keeps freed memory for its next requests, and memory freed beneath memory still in use cannot
// even shrink the heap, so after a large release (the lines of a large statement) the program would stay as
// large as it was. This gives every free page back. It costs one pass over the allocator's free lists: call it
// after a large release, not in a loop.
void RuntimeReleaseFreeMemory();
