#pragma once
// The saved connections in the options file ([Database]): App().DatabaseConnection
// and App().DatabaseConnectionIndex, each slot enciphered under a key of its own.

#include <QtGlobal>

// Registers the section (data/OptionRegistry.h); called once at start-up.
void RegisterAppOptions();

// Sorts App().DatabaseConnection's slots 1..25 by connection name, empty slots
// after the named ones, and moves App().DatabaseConnectionIndex along.
void SortConnections();
// The number People::BuildCipherKey builds a connection slot's key from.
qint64 ConnectionKeyNumber(qint64 slot);
