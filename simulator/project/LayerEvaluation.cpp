/*
 * Maps composition time to a layer's own time and builds layer matrices. The products apply left
 * to right, the leftmost factor acting first, which is why layerToWorld appends each parent's
 * transform on the right.
 */
#include "simulator/project/LayerEvaluation.h"

namespace sim {

double layerSeconds(const Layer& layer, double compSeconds) {
    // Inverse of compSeconds: with start 2 and stretch 2, comp time 6 gives layer time 2, and
    // compSeconds maps 2 back to 6.
    return (compSeconds - layer.startTime) / layer.stretch;
}

double compSeconds(const Layer& layer, double layerSeconds) {
    return layer.startTime + layerSeconds * layer.stretch;
}

double contentSeconds(const Layer& layer, double compSeconds) {
    // The remap property is read at comp time, and only its first component is used.
    return layer.timeRemapping ? layer.timeRemap.at(compSeconds)[0] : layerSeconds(layer, compSeconds);
}

bool videoActive(const Layer& layer, double compSeconds) {
    return layer.enabled && compSeconds >= layer.inPoint && compSeconds < layer.outPoint;
}

Matrix localTransform(const Layer& layer, double t) {
    // An absent anchor or position falls back to a default Property.
    const Vec4 anchor = layer.anchor.value_or(Property()).at(t);
    const Vec4 position = layer.position.value_or(Property()).at(t);
    const Vec4 scale = layer.scale.at(t);
    Matrix m = Matrix::translation(-anchor[0], -anchor[1], -anchor[2]) *
               Matrix::scaling(scale[0] / 100, scale[1] / 100, layer.threeD ? scale[2] / 100 : 1);
    if (layer.threeD) {
        const Vec4 orientation = layer.orientation.at(t);
        m = m * Matrix::rotationX(layer.rotationX.at(t)[0]) * Matrix::rotationY(layer.rotationY.at(t)[0]) *
            Matrix::rotationZ(layer.rotationZ.at(t)[0]) * Matrix::rotationX(orientation[0]) *
            Matrix::rotationY(orientation[1]) * Matrix::rotationZ(orientation[2]);
    } else {
        m = m * Matrix::rotationZ(layer.rotationZ.at(t)[0]);
    }
    return m * Matrix::translation(position[0], position[1], position[2]);
}

Matrix layerToWorld(const LoadedProject& project, const Layer& layer, double t) {
    Matrix m = localTransform(layer, t);
    for (const Layer* parent = project.parentOf(layer); parent != nullptr;
         parent = project.parentOf(*parent)) {
        m = m * localTransform(*parent, t);
    }
    return m;
}

}  // namespace sim
