// The kinship engine of one open stud book: its parents read into flat
// arrays, and F of every stallion and broodmare found once and kept. Any
// thread may ask for the kept value: the first computes it, the others wait
// for that one, each free to give up through its own stop request (a caller
// that gives up while computing leaves the work to the next who asks).
#pragma once

#include "BookInbreeding.h"
#include "Kinship.h"

#include <condition_variable>
#include <memory>
#include <mutex>

class CKinshipEngine {
public:
    // Throws CFileException when b0.pro or b1.pro is not open.
    explicit CKinshipEngine(const CHorseDatabase& database);
    CKinshipEngine(const CKinshipEngine&) = delete;
    CKinshipEngine& operator=(const CKinshipEngine&) = delete;

    const CParentGraph& Graph() const { return m_graph; }
    // The kept F, computed or waited for. Throws CStopped once stop asks
    // for it, within a few tens of milliseconds.
    const CBookInbreeding& Inbreeding(const StopRequest& stop = {}) const;
    // The kept F if it is there, without waiting.
    const CBookInbreeding* IfReady() const;

private:
    const CParentGraph m_graph;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    mutable bool m_computing = false;
    mutable std::unique_ptr<const CBookInbreeding> m_book;
};
