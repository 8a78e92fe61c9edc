import { Component, type ReactNode } from 'react';

interface BoundaryProps {
  children: ReactNode;
}

/**
 * A screen that fails to draw shows a Turkish notice in its place instead of
 * blanking the whole window. Drawing reads the state and never writes it, so
 * the stored data is untouched by such a failure.
 */
/** The notice in place of a screen that could not be drawn. */
export function RenderFailure() {
  return (
    <div className="render-error" role="alert">
      <strong>Bu ekran gösterilemedi.</strong>
      <span>Beklenmeyen bir hata oluştu. Kayıtlı verileriniz etkilenmedi; başka bir sayfaya geçebilir ya da uygulamayı yeniden açabilirsiniz.</span>
    </div>
  );
}

export class ErrorBoundary extends Component<BoundaryProps, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  render() {
    return this.state.failed ? <RenderFailure /> : this.props.children;
  }
}
