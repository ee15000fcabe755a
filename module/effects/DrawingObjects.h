#pragma once
#include <vector>

#include "hostapi/drawbot_suites.h"

namespace qf {

// The drawing objects made for one draw, each kept from the moment it is made and all
// released in creation order when the draw ends, however it ends.
class DrawingObjects {
public:
    explicit DrawingObjects(const DRAWBOT_SupplierSuite1* supplier) : supplier_(supplier) {}
    ~DrawingObjects() { releaseDrawbotObjects(); }
    DrawingObjects(const DrawingObjects&) = delete;
    DrawingObjects& operator=(const DrawingObjects&) = delete;

    DRAWBOT_ObjectRef keep(DRAWBOT_ObjectRef object) {
        if (object != nullptr) objects_.push_back(object);
        return object;
    }

    // The host's results are not looked at: nothing more can be done for an object it
    // won't take back.
    void releaseDrawbotObjects() noexcept {
        for (DRAWBOT_ObjectRef object : objects_) supplier_->ReleaseObject(object);
        objects_.clear();
    }

private:
    const DRAWBOT_SupplierSuite1* supplier_;
    std::vector<DRAWBOT_ObjectRef> objects_;
};

}  // namespace qf
