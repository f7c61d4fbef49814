#pragma once

// Whether a quit request waits in SDL's event queue; every one waiting is taken out.
bool takeQuitRequests();
