#include "map/unlock_layer.h"

UnlockLayer* UnlockLayer::create() { return engine::createAutoreleased<UnlockLayer>(); }
bool UnlockLayer::init() { return engine::Layer::init(); }
