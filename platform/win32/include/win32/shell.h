// Filled in with the shell calls.
#pragma once
