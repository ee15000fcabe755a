#pragma once
// What a suite function answering from the host's state needs: the open project, its
// handles looked up, and the reason on record when the module gave the host something it
// can't take (a null pointer, a handle of no object, a time without a scale).
#include <memory>
#include <string>

#include "hostapi/project_handles.h"
#include "hostapi/time.h"
#include "simulator/core/HostErrors.h"
#include "simulator/core/HandleTable.h"
#include "simulator/project/LoadedProject.h"

namespace sim {

class Answer {
public:
    Answer();

    const LoadedProject& project() const { return *project_; }
    const std::shared_ptr<const LoadedProject>& sharedProject() const { return project_; }

    // Each lookup gives null (and sets the error) when it fails.
    const Layer* layer(AEGP_LayerH handle);
    const Item* item(AEGP_ItemH handle);
    const Composition* comp(AEGP_CompH handle);
    // A time in seconds; 0 (and the error) for a null time or one of scale 0.
    double seconds(const A_Time* time);
    // A live handle of the host's table, or null (the table keeps the reason).
    template <typename T>
    std::shared_ptr<T> handle(const void* handle, HandleKind kind);
    // Disposes of a handle the module owns; false when it can't (the table keeps the reason).
    bool dispose(const void* handle, HandleKind kind);

    // A result pointer the host is to fill must not be null.
    template <typename T>
    T* out(T* pointer) {
        if (pointer == nullptr) refuse(kHostErrorBadArgument, "a null result pointer");
        return pointer;
    }

    // Records why the call is refused (nothing when the handle table already has); the
    // first refusal's code is the call's result.
    A_Err refuse(A_Err code, const std::string& why);
    bool failed() const { return error_ != A_Err_NONE; }
    A_Err error() const { return error_; }

private:
    static HandleTable& handles();
    static const char* function();

    std::shared_ptr<const LoadedProject> project_;
    A_Err error_ = A_Err_NONE;
};

template <typename T>
std::shared_ptr<T> Answer::handle(const void* handle, HandleKind kind) {
    auto payload = handles().get<T>(handle, kind, function());
    if (!payload) refuse(kHostErrorBadHandle, {});
    return payload;
}

// The shape of most of the host's getters: find the object a handle stands for, check the
// result pointer, and fill it from the object. `find(answer)` gives the object (or null,
// with the reason on record); `fill(object, answer)` gives the value and may refuse.
template <typename Out, typename Find, typename Fill>
A_Err answerFrom(Out* out, Find find, Fill fill) {
    Answer answer;
    const auto& object = find(answer);
    answer.out(out);
    if (answer.failed()) return answer.error();
    auto value = fill(*object, answer);
    if (answer.failed()) return answer.error();
    *out = value;
    return A_Err_NONE;
}

template <typename Out, typename Fill>
A_Err answerAboutLayer(AEGP_LayerH handle, Out* out, Fill fill) {
    return answerFrom(out, [&](Answer& answer) { return answer.layer(handle); }, fill);
}

template <typename Out, typename Fill>
A_Err answerAboutItem(AEGP_ItemH handle, Out* out, Fill fill) {
    return answerFrom(out, [&](Answer& answer) { return answer.item(handle); }, fill);
}

template <typename Out, typename Fill>
A_Err answerAboutComp(AEGP_CompH handle, Out* out, Fill fill) {
    return answerFrom(out, [&](Answer& answer) { return answer.comp(handle); }, fill);
}

// A host time for seconds: in the given scale when it holds them exactly, else in
// microseconds.
A_Time timeOf(double seconds, A_u_long scale);

}  // namespace sim
