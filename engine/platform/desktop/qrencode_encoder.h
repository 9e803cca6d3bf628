// The desktop's QR codes: libqrencode, linked (it is small and has no
// dependencies of its own).
#pragma once

#include "engine/qr_code.h"

namespace engine {

class QrencodeEncoder : public QrEncoder {
public:
    bool encode(const std::string& text, QrModules& out) override;
};

}  // namespace engine
