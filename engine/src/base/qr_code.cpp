/*
 * Owns the one installed encoder: null until one is set, and setting another destroys the one
 * before.
 */
#include "engine/qr_code.h"

#include <utility>

namespace engine {

namespace {

std::unique_ptr<QrEncoder> gEncoder;

}  // namespace

QrEncoder* QrEncoder::getInstance() { return gEncoder.get(); }

void QrEncoder::setInstance(std::unique_ptr<QrEncoder> encoder) { gEncoder = std::move(encoder); }

}  // namespace engine
