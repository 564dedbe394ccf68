#include "sim/FairHistories.h"

#include <QThread>

namespace pbz {

int availableProcessors()
{
    // Qt counts the processors of the affinity mask (std::thread::hardware_concurrency
    // counts the machine's).
    return std::max(1, QThread::idealThreadCount());
}

} // namespace pbz
