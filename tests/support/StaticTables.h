#pragma once

namespace support {

// Puts every static table of the game (readers, stores, registries,
// switches) back to its first-use state. The test listener calls it before
// every test, so tests pass in any order.
void resetStaticTables();

}  // namespace support
