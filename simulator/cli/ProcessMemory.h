#pragma once
// How much memory this process holds, as the system counts it.

namespace sim {

struct ProcessMemory {
    double workingSetMb = 0;  // resident
    double privateMb = 0;     // committed to this process alone
};

ProcessMemory processMemory();

}  // namespace sim
