/*
 * Builds the home scene from a new scene and one page; loadingComplete sets a static flag that
 * outlives the page, so a later page can still read it.
 */
#include "app/home_page.h"

#include "engine/scene.h"

bool HomePage::firstInit = false;

engine::Scene* HomePage::createScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(HomePage::create());
    return scene;
}

HomePage* HomePage::create() { return engine::createAutoreleased<HomePage>(); }
bool HomePage::init() { return engine::Layer::init(); }
void HomePage::initSDKs() {}
void HomePage::loadResource(float) {}
void HomePage::loadingComplete() { firstInit = true; }
void HomePage::onPlay() {}
void HomePage::showExitWarn() {}
void HomePage::removeWarnLayer() {}
void HomePage::confirmExit() {}
