#include "simulator/render/FramePhases.h"

#include <algorithm>
#include <cstring>

namespace sim {

namespace {

// Follows the render entry's calls in order to where its frame pass and its output begin.
class PhaseFinder {
public:
    explicit PhaseFinder(const RenderTimes& times)
        : times_(times), evaluatedUntil_(times.entryBegan), answeredAfterEvaluation_(times.answeredAtEntry),
          answeredBeforePass_(times.answeredAtEntry),
          passBegan_(times.entryBegan), outputBegan_(times.entryEnded) {}

    void see(const CallJournal::Timing& call) {
        // A call begun after the entry returned is another call's.
        if (call.began < times_.entryBegan || call.began > times_.entryEnded) return;
        if (awaitingNext_) {
            answeredAfterEvaluation_ = call.answeredBefore;
            awaitingNext_ = false;
        }
        if (std::strcmp(call.function, "AEGP_New") == 0) {
            outputBegan_ = call.began;
            passBegan_ = evaluatedUntil_;
            answeredBeforePass_ = answeredAfterEvaluation_;
            found_ = true;
        }
        latestEnd_ = std::max(latestEnd_, call.ended);
        if (std::strcmp(call.function, "AEGP_ReportArtisanProgress") != 0) {
            evaluatedUntil_ = latestEnd_;
            awaitingNext_ = true;
        }
    }

    FramePhases phases(const AnsweringTime& answering) const {
        uint64_t passBegan = passBegan_, answeredBeforePass = answeredBeforePass_;
        if (!found_) {  // no copy out: the pass is what follows the last call that is not progress
            passBegan = evaluatedUntil_;
            answeredBeforePass = awaitingNext_ ? times_.answeredAtEntryEnd : answeredAfterEvaluation_;
        }
        passBegan = std::min(passBegan, outputBegan_);
        FramePhases phases;
        phases.moduleMs = answering.milliseconds(passBegan - times_.entryBegan);
        phases.hostMs = answering.milliseconds(answeredBeforePass - times_.answeredAtEntry);
        phases.passMs = answering.milliseconds(outputBegan_ - passBegan);
        phases.outputMs = answering.milliseconds(times_.entryEnded - outputBegan_);
        return phases;
    }

private:
    const RenderTimes& times_;
    uint64_t latestEnd_ = 0;
    uint64_t evaluatedUntil_;            // the end of the calls up to the latest that is not progress
    uint64_t answeredAfterEvaluation_;   // the answering when the call after that one began
    bool awaitingNext_ = false;
    uint64_t answeredBeforePass_;
    uint64_t passBegan_;
    uint64_t outputBegan_;
    bool found_ = false;
};

}  // namespace

FramePhases framePhases(const RenderTimes& times, const CallJournal& calls, const AnsweringTime& answering) {
    FramePhases phases;
    if (times.entryBegan != 0) {
        PhaseFinder finder(times);
        calls.visitTimings(times.firstEntryCall, [&](const CallJournal::Timing& call) { finder.see(call); });
        phases = finder.phases(answering);
    }
    phases.totalMs = answering.milliseconds(times.ended - times.began);
    return phases;
}

}  // namespace sim
