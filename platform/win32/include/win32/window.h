// Filled in with the window calls.
#pragma once
