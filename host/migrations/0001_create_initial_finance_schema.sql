PRAGMA foreign_keys = ON;

CREATE TABLE IF NOT EXISTS app_state (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  payload TEXT NOT NULL,
  updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);

CREATE TABLE IF NOT EXISTS credit_cards (
  id TEXT PRIMARY KEY,
  bank_name TEXT NOT NULL,
  card_name TEXT NOT NULL,
  last_four TEXT,
  limit_minor INTEGER NOT NULL CHECK (limit_minor >= 0),
  statement_day INTEGER NOT NULL CHECK (statement_day BETWEEN 1 AND 31),
  due_day INTEGER NOT NULL CHECK (due_day BETWEEN 1 AND 31),
  shift_strategy TEXT NOT NULL,
  is_active INTEGER NOT NULL DEFAULT 1 CHECK (is_active IN (0, 1)),
  note TEXT,
  created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
  updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);

CREATE TABLE IF NOT EXISTS card_statements (
  id TEXT PRIMARY KEY,
  card_id TEXT NOT NULL REFERENCES credit_cards(id),
  statement_date TEXT NOT NULL,
  due_date TEXT NOT NULL,
  statement_minor INTEGER NOT NULL CHECK (statement_minor >= 0),
  current_minor INTEGER NOT NULL CHECK (current_minor >= 0),
  minimum_minor INTEGER NOT NULL CHECK (minimum_minor >= 0),
  source TEXT NOT NULL DEFAULT 'manual' CHECK (source IN ('manual', 'excel')),
  created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);

CREATE TABLE IF NOT EXISTS card_payments (
  id TEXT PRIMARY KEY,
  statement_id TEXT NOT NULL REFERENCES card_statements(id),
  payment_date TEXT NOT NULL,
  amount_minor INTEGER NOT NULL CHECK (amount_minor > 0),
  note TEXT,
  created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);

CREATE TABLE IF NOT EXISTS dealers (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  contact TEXT,
  is_active INTEGER NOT NULL DEFAULT 1 CHECK (is_active IN (0, 1)),
  note TEXT,
  created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);

CREATE TABLE IF NOT EXISTS dealer_debts (
  id TEXT PRIMARY KEY,
  dealer_id TEXT NOT NULL REFERENCES dealers(id),
  amount_minor INTEGER NOT NULL CHECK (amount_minor > 0),
  currency TEXT NOT NULL CHECK (currency IN ('TRY', 'USD', 'EUR')),
  debt_date TEXT NOT NULL,
  due_date TEXT NOT NULL,
  description TEXT NOT NULL,
  document_no TEXT,
  source TEXT NOT NULL DEFAULT 'manual' CHECK (source IN ('manual', 'excel')),
  created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);

CREATE TABLE IF NOT EXISTS dealer_payments (
  id TEXT PRIMARY KEY,
  debt_id TEXT NOT NULL REFERENCES dealer_debts(id),
  payment_date TEXT NOT NULL,
  amount_minor INTEGER NOT NULL CHECK (amount_minor > 0),
  note TEXT,
  created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);

CREATE TABLE IF NOT EXISTS marketplaces (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  is_active INTEGER NOT NULL DEFAULT 1 CHECK (is_active IN (0, 1)),
  payment_weekday INTEGER NOT NULL CHECK (payment_weekday BETWEEN 0 AND 6),
  waiting_days INTEGER NOT NULL DEFAULT 0 CHECK (waiting_days >= 0),
  shift_strategy TEXT NOT NULL,
  note TEXT,
  created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);

CREATE TABLE IF NOT EXISTS marketplace_receivables (
  id TEXT PRIMARY KEY,
  marketplace_id TEXT NOT NULL REFERENCES marketplaces(id),
  expected_date TEXT NOT NULL,
  amount_minor INTEGER NOT NULL CHECK (amount_minor > 0),
  collected_minor INTEGER NOT NULL DEFAULT 0 CHECK (collected_minor >= 0),
  currency TEXT NOT NULL CHECK (currency IN ('TRY', 'USD', 'EUR')),
  source TEXT NOT NULL DEFAULT 'manual' CHECK (source IN ('manual', 'excel')),
  external_key TEXT UNIQUE,
  description TEXT NOT NULL,
  created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);

CREATE TABLE IF NOT EXISTS holidays (
  id TEXT PRIMARY KEY,
  holiday_date TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  kind TEXT NOT NULL CHECK (kind IN ('official', 'custom'))
);

CREATE TABLE IF NOT EXISTS exchange_rates (
  currency TEXT PRIMARY KEY CHECK (currency IN ('USD', 'EUR')),
  rate_minor INTEGER NOT NULL CHECK (rate_minor > 0),
  updated_at TEXT NOT NULL
);

CREATE INDEX IF NOT EXISTS idx_card_statements_due_date ON card_statements(due_date);
CREATE INDEX IF NOT EXISTS idx_dealer_debts_due_date ON dealer_debts(due_date);
CREATE INDEX IF NOT EXISTS idx_receivables_expected_date ON marketplace_receivables(expected_date);

