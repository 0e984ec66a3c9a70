/*
 * Registers the fakes before building the container, and drops that first.
 */
#include "tests/support/test_app.h"

TestApp::TestApp() : fakes(registerFakePlugins(registry)), container(std::make_unique<AppContainer>(&registry)) {}

TestApp::~TestApp()
{
    container.reset();
}
