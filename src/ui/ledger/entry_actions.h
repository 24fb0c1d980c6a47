// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/ledger/entry_row.h"
#include "ui/ledger/ledger_context.h"

// The writes behind an item row and a payout row: each sends only the column edited, then
// asks for the reload.
EntryActions itemActions(const LedgerContext& context, qint64 itemId);
EntryActions payoutActions(const LedgerContext& context, qint64 payoutId);
