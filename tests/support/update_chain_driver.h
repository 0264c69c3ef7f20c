// update_chain_driver.h - plays the dialog's part of an update for engine tests and the benchmark:
// erase answered -> program, programming done -> CRC; records every report. Arms from the thread
// that reports, which the engine allows because it reports outside its lock.
#pragma once
#include "support/recording_boot_events.h"
#include "updater/core/boot_engine.h"

class UpdateChainDriver final : public BootEvents {
public:
    UpdateChainDriver(CBootEngine& engine, BootArmings armings) : engine_(engine), armings_(armings) {}

    void on_boot_response(const BootReply& reply) override
    {
        if (reply.code == BOOT_CMD_ERASE)
            engine_.BuildCommand(BOOT_CMD_PROGRAM, armings_.program.tries, armings_.program.timeout_ms);
        if (reply.code == BOOT_CMD_PROGRAM)
            engine_.BuildCommand(BOOT_CMD_CRC, armings_.crc.tries, armings_.crc.timeout_ms);
        record.on_boot_response(reply);
    }
    void on_boot_no_response(std::uint8_t code) override { record.on_boot_no_response(code); }

    bool start() { return engine_.BuildCommand(BOOT_CMD_ERASE, armings_.erase.tries, armings_.erase.timeout_ms); }

    RecordingBootEvents record;

private:
    CBootEngine& engine_;
    BootArmings armings_;
};
