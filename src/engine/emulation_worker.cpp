/*
 * Runs the output loop on one background thread between start and stop, which signal it only
 * through the atomic requests; the thread sets up the ports' sleeps before the loop and ends
 * reads, then sleeps, after it returns.
 */
#include "engine/emulation_worker.h"

#include "engine/output_loop.h"

EmulationWorker::EmulationWorker(OutputPorts& ports, const KeyTable& table) : ports(ports), table(table) {}

EmulationWorker::~EmulationWorker()
{
    stop();
}

void EmulationWorker::start()
{
    if (!ports.deviceConnected())
        return;
    // Cleared before the thread begins, so a stop or renew left from an earlier run cannot end or
    // renew the new one at once.
    requests.stop.store(false);
    requests.renew.store(false);
    thread = std::thread(&EmulationWorker::threadBody, this);
    isRunning = true;
}

void EmulationWorker::stop()
{
    if (!isRunning)
        return;
    requests.stop.store(true);
    thread.join();
    isRunning = false;
}

void EmulationWorker::renewKeys()
{
    if (isRunning)
        requests.renew.store(true);
}

void EmulationWorker::threadBody()
{
    ports.beginSleeps();
    runOutputLoop(ports, table, requests);
    ports.endReads();
    ports.endSleeps();
}
