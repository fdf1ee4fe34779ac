float4 VS(float4 p : POSITION) : POSITION { return p; }
float4 PS() : COLOR0 { return 1; }
technique T
{
    pass
    {
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PS();
        CullMode = 1;
        AlphaBlendEnable = 1;
        SrcBlend = 5;
        DestBlend = 6;
        BlendOp = 2;
        ZFunc = 5;
        AlphaTestEnable = 1;
        AlphaFunc = 7;
        AlphaRef = 0x40;
        FillMode = 3;
    }
}
